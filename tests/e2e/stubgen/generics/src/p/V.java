package p;

public class V implements Comparable<V> {
    private final int rank;

    public V(int rank) {
        this.rank = rank;
    }

    public int compareTo(V other) {
        return Integer.compare(rank, other.rank);
    }
}
