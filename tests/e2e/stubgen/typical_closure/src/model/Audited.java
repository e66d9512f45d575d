package model;

public interface Audited {
    boolean audit();
}
