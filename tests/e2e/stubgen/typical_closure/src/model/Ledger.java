package model;

import model.util.Clerk;

public class Ledger implements Audited {
    public void add(Entry entry) {
        Clerk.note(entry);
    }

    public Book.Page page(int number) {
        return new Book.Page();
    }

    public boolean audit() {
        return true;
    }
}
