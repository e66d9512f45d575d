package model.util;

public class Clerk {
    public static void note(Object entry) {
    }
}
