package r;

// The public class and, after it, package-private helpers in the same file:
// only the public class's own constructors and methods are tested.
public class Account {
    public Account() {
    }

    public long balance() {
        return 0;
    }

    public void deposit(Entry entry) {
    }

    public Ledger ledger() {
        return null;
    }
}

class Entry {
    public Entry(int amount) {
    }

    public int amount() {
        return 0;
    }
}

class Ledger {
    public Ledger() {
    }
}
