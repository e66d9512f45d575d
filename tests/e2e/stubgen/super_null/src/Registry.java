// A superclass without a constructor a subclass stub could call.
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
