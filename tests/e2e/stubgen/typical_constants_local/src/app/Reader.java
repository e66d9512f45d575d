package app;

import meta.Chars;
import meta.Level;
import meta.Tagged;

public class Reader {
    private static class Scanner {
        int seen;
    }

    public static int count(String text) {
        class Counter extends Scanner {
            void see(char c) {
                switch (c) {
                    case Chars.TAB: seen += 2; break;
                    case Chars.LF: seen += 3; break;
                    case Chars.CR: seen += 4; break;
                    case Chars.MASK: seen += 5; break;
                    default: seen++;
                }
            }
        }
        Counter counter = new Counter();
        for (char c : text.toCharArray()) counter.see(c);
        return counter.seen;
    }

    public String level(int value) {
        switch (value) {
            case Level.LOW: return Level.NAME;
            case Level.HIGH: return "high";
            default: return new Tagged().toString();
        }
    }

    public long big() {
        return Level.BIG;
    }
}
