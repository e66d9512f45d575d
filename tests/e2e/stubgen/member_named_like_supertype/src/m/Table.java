package m;

import java.util.Map;

public class Table<K, V> {
    public static class Entry<K, V> implements Map.Entry<K, V> {
        private final K key;
        private V value;

        public Entry(K key, V value) {
            this.key = key;
            this.value = value;
        }

        public K getKey() { return key; }
        public V getValue() { return value; }
        public V setValue(V v) { V old = value; value = v; return old; }
    }

    private Entry<K, V> head;

    public Map.Entry<K, V> first() { return head; }
    public Entry<K, V> add(K key, V value) { head = new Entry<>(key, value); return head; }
}
