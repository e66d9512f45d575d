package e;

// Compiled against the stubs: switch, values(), valueOf() and the members.
public class Paint {
    public int score(Color color, Size size) {
        int score = Color.values().length + Color.valueOf("RED").weight() + color.code().length();
        switch (color) {
            case RED:
                score += 1;
                break;
            case GREEN:
                score += 2;
                break;
            default:
                score += Color.DEFAULT.ordinal();
        }
        return switch (size.unit()) {
            case SMALL -> score;
            case LARGE -> score * 2;
        };
    }
}
