package e;

// Declares methods that every enum has, final, from java.lang.Enum.
public interface Named {
    String name();

    int ordinal();

    boolean equals(Object other);

    int hashCode();

    String describe();
}
