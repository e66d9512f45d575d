package q;

class Hidden {
    public int value() {
        return 1;
    }
}
