package a;

import java.lang.annotation.ElementType;
import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;
import java.lang.annotation.Target;

// Elements with defaults of every kind, and one without.
@Retention(RetentionPolicy.RUNTIME)
@Target({ElementType.TYPE, ElementType.METHOD})
public @interface Tag {
    int SIZE = 4;

    int value() default 3;
    String text() default "say \"hi\"\n";
    String[] names() default {};
    int[] sizes() default {1, SIZE, -2};
    char mark() default '\'';
    long big() default 1L << 40;
    double ratio() default 0.5;
    boolean on() default true;
    Level level() default Level.HIGH;
    Class<?> kind() default Object.class;
    Note note() default @Note("n");
    Note[] notes() default {@Note, @Note(value = "m")};
    String required();
}
