package b;

import a.Cell;
import a.Mixed;

public enum Kind {
    ONE(null, null);

    Kind(Cell cell, Mixed mixed) {
    }
}
