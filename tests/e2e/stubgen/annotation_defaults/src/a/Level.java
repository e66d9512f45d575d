package a;

public enum Level {
    LOW, HIGH
}
