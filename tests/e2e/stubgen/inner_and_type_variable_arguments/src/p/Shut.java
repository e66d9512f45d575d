package p;

public class Shut {
    private Shut() {
    }

    public class Room {
        public Room() {
        }
    }
}
