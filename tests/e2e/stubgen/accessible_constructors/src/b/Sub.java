package b;

import a.Guarded;

// A subclass calls the protected constructor of its superclass.
public class Sub extends Guarded {
    public Sub() {
        super(1);
    }
}
