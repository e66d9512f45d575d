package meta;

public interface Chars {
    int TAB = 0x9;
    int LF = 0xA;
    char CR = '\r';
    int MASK = LF | TAB << 4;
}
