package q;

public interface Job {
    void run();
}
