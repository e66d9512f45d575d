package b;

import a.Cell;
import a.Guarded;
import a.Mixed;

public class Base {
    public Base(Cell cell, Guarded guarded, Mixed mixed) {
    }
}
