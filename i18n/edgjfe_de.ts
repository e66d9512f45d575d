<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>EDGJFE</name>
    <message>
        <source>remark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>catastrophic error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>command-line error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>internal error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error limit reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not open source file %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source file %s is a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not read source file %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is not valid UTF-8; it is read as Latin-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>source file %s is too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no source files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 error detected in the compilation of %s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d errors detected in the compilation of %s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compilation terminated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Java system classes were not found (%s); set JAVA_HOME to a JDK or give the classes with -classpath</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected %t1 but found %t2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected an identifier but found %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected an expression but found %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected a type but found %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected a class, interface, enum or record declaration but found %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected a member declaration but found %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected a statement but found %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nesting deeper than %d levels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>modifier %t is not allowed here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>repeated modifier %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>try without catch, finally or resource declarations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>illegal start of expression: %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>else without if</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%t outside switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>different case kinds used in the switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a variable-arity parameter must be the last parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invalid lambda parameter list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing method body, or declare abstract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>'_' may only name an unnamed variable or pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%t cannot be used as a type name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an explicit constructor invocation must be a statement of a constructor body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a compact source file cannot have a package declaration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a compact source file must declare a method</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected a module directive but found %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected a case label but found %t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an interface cannot have initializers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an interface cannot have constructors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only a record can have a compact constructor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>array dimension missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>integer literal out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>floating-point literal too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>floating-point literal too small</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a declaration is not allowed here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%t without try</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>'&lt;&gt;' is not allowed here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a receiver parameter must be the first parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>'default' in a case label may only follow 'null'</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an annotation interface element cannot have parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only an annotation interface element can have a default value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an interface method with a body must be default, static or private</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an array creation cannot have both dimension expressions and an initializer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>'var' is not allowed as an element type of an array</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read class file %s1: %s2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot find type %n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot find symbol %n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot find method %n1 in %n2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no method %n matches the arguments (%s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no constructor of %n matches the arguments (%s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the import %n cannot be resolved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the call of %n is ambiguous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot find field %n1 in %n2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%t cannot be used in a static context</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the target type of this %s is not a functional interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an array is required here, but the type is %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a %s needs a target type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%n is already defined in %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the type name %n is ambiguous: it may be %s1 or %s2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%n is not static and cannot be used in a static context</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%s is a primitive type and has no members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cyclic inheritance involving %n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%n is not a class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%n is not an interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at end of file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>malformed Unicode escape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>illegal character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unterminated comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unterminated string literal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unterminated character literal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty character literal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unterminated text block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text block opening delimiter must end its line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>illegal escape sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>underscore not between digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>digit not allowed in this radix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>number without digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hexadecimal floating-point literal without binary exponent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
