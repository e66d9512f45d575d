package t;

// Declares a local class that extends a private member class: both belong
// to the class under test, which is compiled as it is.
public class Tested {
    private static class Scanner {
        int count;

        void visit(Helper helper) {
            count += helper.size();
        }
    }

    public static int scan(final Helper helper) {
        class Counting extends Scanner {
            void visit(Helper other) {
                if (other == helper) count = 1;
                else super.visit(other);
            }
        }
        Counting counting = new Counting();
        counting.visit(helper);
        return counting.count;
    }
}
