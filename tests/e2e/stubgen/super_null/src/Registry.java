// A superclass whose only constructor is private, called by its nested subclass.
public class Registry {
    private Registry() {
    }

    public static class Local extends Registry {
        public Local() {
            super();
        }

        public int size() {
            return 0;
        }
    }
}
