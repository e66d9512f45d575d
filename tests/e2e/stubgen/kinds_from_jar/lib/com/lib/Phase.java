package com.lib;

// An enum with a constructor and a constant body, read from its class file.
public enum Phase {
    START(1), RUN(2) {
        @Override
        public boolean busy() {
            return true;
        }
    }, STOP(3);

    private final int order;

    Phase(int order) {
        this.order = order;
    }

    public boolean busy() {
        return false;
    }

    public int order() {
        return order;
    }
}
