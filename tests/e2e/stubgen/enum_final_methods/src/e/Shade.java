package e;

// Leaves describe() to its constants: the stub writes a body for it.
public enum Shade implements Named {
    DARK {
        public String describe() {
            return "dark";
        }
    };
}
