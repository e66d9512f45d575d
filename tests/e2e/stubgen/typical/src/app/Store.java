package app;

import model.Outlet;

public class Store extends Outlet {
    public Store() {
        super("store");
    }

    public String city() {
        return "Oslo";
    }
}
