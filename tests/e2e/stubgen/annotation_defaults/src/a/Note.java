package a;

public @interface Note {
    String value() default "";
}
