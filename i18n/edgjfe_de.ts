<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>EDGJFE</name>
    <message>
        <source>remark</source>
        <translation>Bemerkung</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>catastrophic error</source>
        <translation>katastrophaler Fehler</translation>
    </message>
    <message>
        <source>command-line error</source>
        <translation>Befehlszeilenfehler</translation>
    </message>
    <message>
        <source>internal error</source>
        <translation>interner Fehler</translation>
    </message>
    <message>
        <source>Error limit reached.</source>
        <translation>Fehlergrenze erreicht.</translation>
    </message>
    <message>
        <source>could not open source file %s</source>
        <translation>Quelldatei %s konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>source file %s is a directory</source>
        <translation>Quelldatei %s ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>could not read source file %s</source>
        <translation>Quelldatei %s konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>the file is not valid UTF-8; it is read as Latin-1</source>
        <translation>die Datei ist kein gültiges UTF-8; sie wird als Latin-1 gelesen</translation>
    </message>
    <message>
        <source>source file %s is too large</source>
        <translation>Quelldatei %s ist zu groß</translation>
    </message>
    <message>
        <source>unknown option %s</source>
        <translation>unbekannte Option %s</translation>
    </message>
    <message>
        <source>no source files</source>
        <translation>keine Quelldateien</translation>
    </message>
    <message>
        <source>1 error detected in the compilation of %s.</source>
        <translation>1 Fehler bei der Kompilierung von %s erkannt.</translation>
    </message>
    <message>
        <source>%d errors detected in the compilation of %s.</source>
        <translation>%d Fehler bei der Kompilierung von %s erkannt.</translation>
    </message>
    <message>
        <source>Compilation terminated.</source>
        <translation>Kompilierung abgebrochen.</translation>
    </message>
    <message>
        <source>the Java system classes were not found (%s); set JAVA_HOME to a JDK or give the classes with -classpath</source>
        <translation>die Java-Systemklassen wurden nicht gefunden (%s); setzen Sie JAVA_HOME auf ein JDK oder geben Sie die Klassen mit -classpath an</translation>
    </message>
    <message>
        <source>expected %t1 but found %t2</source>
        <translation>%t1 erwartet, aber %t2 gefunden</translation>
    </message>
    <message>
        <source>expected an identifier but found %t</source>
        <translation>Bezeichner erwartet, aber %t gefunden</translation>
    </message>
    <message>
        <source>expected an expression but found %t</source>
        <translation>Ausdruck erwartet, aber %t gefunden</translation>
    </message>
    <message>
        <source>expected a type but found %t</source>
        <translation>Typ erwartet, aber %t gefunden</translation>
    </message>
    <message>
        <source>expected a class, interface, enum or record declaration but found %t</source>
        <translation>Klassen-, Interface-, Enum- oder Record-Deklaration erwartet, aber %t gefunden</translation>
    </message>
    <message>
        <source>expected a member declaration but found %t</source>
        <translation>Member-Deklaration erwartet, aber %t gefunden</translation>
    </message>
    <message>
        <source>expected a statement but found %t</source>
        <translation>Anweisung erwartet, aber %t gefunden</translation>
    </message>
    <message>
        <source>nesting deeper than %d levels</source>
        <translation>Verschachtelung tiefer als %d Ebenen</translation>
    </message>
    <message>
        <source>modifier %t is not allowed here</source>
        <translation>Modifikator %t ist hier nicht zulässig</translation>
    </message>
    <message>
        <source>repeated modifier %t</source>
        <translation>wiederholter Modifikator %t</translation>
    </message>
    <message>
        <source>try without catch, finally or resource declarations</source>
        <translation>try ohne catch, finally oder Ressourcendeklarationen</translation>
    </message>
    <message>
        <source>not a statement</source>
        <translation>keine Anweisung</translation>
    </message>
    <message>
        <source>illegal start of expression: %t</source>
        <translation>unzulässiger Beginn eines Ausdrucks: %t</translation>
    </message>
    <message>
        <source>else without if</source>
        <translation>else ohne if</translation>
    </message>
    <message>
        <source>%t outside switch</source>
        <translation>%t außerhalb von switch</translation>
    </message>
    <message>
        <source>different case kinds used in the switch</source>
        <translation>unterschiedliche case-Arten im switch</translation>
    </message>
    <message>
        <source>a variable-arity parameter must be the last parameter</source>
        <translation>ein Parameter mit variabler Argumentanzahl muss der letzte Parameter sein</translation>
    </message>
    <message>
        <source>invalid lambda parameter list</source>
        <translation>ungültige Lambda-Parameterliste</translation>
    </message>
    <message>
        <source>missing method body, or declare abstract</source>
        <translation>Methodenrumpf fehlt, oder deklarieren Sie die Methode als abstract</translation>
    </message>
    <message>
        <source>unexpected %t</source>
        <translation>unerwartet: %t</translation>
    </message>
    <message>
        <source>'_' may only name an unnamed variable or pattern</source>
        <translation>'_' darf nur eine unbenannte Variable oder ein unbenanntes Muster bezeichnen</translation>
    </message>
    <message>
        <source>%t cannot be used as a type name</source>
        <translation>%t kann nicht als Typname verwendet werden</translation>
    </message>
    <message>
        <source>an explicit constructor invocation must be a statement of a constructor body</source>
        <translation>ein expliziter Konstruktoraufruf muss eine Anweisung eines Konstruktorrumpfs sein</translation>
    </message>
    <message>
        <source>a compact source file cannot have a package declaration</source>
        <translation>eine kompakte Quelldatei kann keine Paketdeklaration haben</translation>
    </message>
    <message>
        <source>a compact source file must declare a method</source>
        <translation>eine kompakte Quelldatei muss eine Methode deklarieren</translation>
    </message>
    <message>
        <source>expected a module directive but found %t</source>
        <translation>Moduldirektive erwartet, aber %t gefunden</translation>
    </message>
    <message>
        <source>expected a case label but found %t</source>
        <translation>case-Label erwartet, aber %t gefunden</translation>
    </message>
    <message>
        <source>an interface cannot have initializers</source>
        <translation>ein Interface kann keine Initialisierer haben</translation>
    </message>
    <message>
        <source>an interface cannot have constructors</source>
        <translation>ein Interface kann keine Konstruktoren haben</translation>
    </message>
    <message>
        <source>only a record can have a compact constructor</source>
        <translation>nur ein Record kann einen kompakten Konstruktor haben</translation>
    </message>
    <message>
        <source>array dimension missing</source>
        <translation>Array-Dimension fehlt</translation>
    </message>
    <message>
        <source>integer literal out of range</source>
        <translation>Ganzzahlliteral außerhalb des Wertebereichs</translation>
    </message>
    <message>
        <source>floating-point literal too large</source>
        <translation>Gleitkommaliteral zu groß</translation>
    </message>
    <message>
        <source>floating-point literal too small</source>
        <translation>Gleitkommaliteral zu klein</translation>
    </message>
    <message>
        <source>a declaration is not allowed here</source>
        <translation>eine Deklaration ist hier nicht zulässig</translation>
    </message>
    <message>
        <source>%t without try</source>
        <translation>%t ohne try</translation>
    </message>
    <message>
        <source>'&lt;&gt;' is not allowed here</source>
        <translation>'&lt;&gt;' ist hier nicht zulässig</translation>
    </message>
    <message>
        <source>a receiver parameter must be the first parameter</source>
        <translation>ein Receiver-Parameter muss der erste Parameter sein</translation>
    </message>
    <message>
        <source>'default' in a case label may only follow 'null'</source>
        <translation>'default' in einem case-Label darf nur auf 'null' folgen</translation>
    </message>
    <message>
        <source>an annotation interface element cannot have parameters</source>
        <translation>ein Element eines Annotation-Interfaces kann keine Parameter haben</translation>
    </message>
    <message>
        <source>only an annotation interface element can have a default value</source>
        <translation>nur ein Element eines Annotation-Interfaces kann einen Standardwert haben</translation>
    </message>
    <message>
        <source>an interface method with a body must be default, static or private</source>
        <translation>eine Interface-Methode mit Rumpf muss default, static oder private sein</translation>
    </message>
    <message>
        <source>an array creation cannot have both dimension expressions and an initializer</source>
        <translation>eine Array-Erzeugung kann nicht zugleich Dimensionsausdrücke und einen Initialisierer haben</translation>
    </message>
    <message>
        <source>'var' is not allowed as an element type of an array</source>
        <translation>'var' ist als Elementtyp eines Arrays nicht zulässig</translation>
    </message>
    <message>
        <source>cannot read class file %s1: %s2</source>
        <translation>Klassendatei %s1 kann nicht gelesen werden: %s2</translation>
    </message>
    <message>
        <source>cannot find type %n</source>
        <translation>Typ %n nicht gefunden</translation>
    </message>
    <message>
        <source>cannot find symbol %n</source>
        <translation>Symbol %n nicht gefunden</translation>
    </message>
    <message>
        <source>cannot find method %n1 in %n2</source>
        <translation>Methode %n1 in %n2 nicht gefunden</translation>
    </message>
    <message>
        <source>no method %n matches the arguments (%s)</source>
        <translation>keine Methode %n passt zu den Argumenten (%s)</translation>
    </message>
    <message>
        <source>no constructor of %n matches the arguments (%s)</source>
        <translation>kein Konstruktor von %n passt zu den Argumenten (%s)</translation>
    </message>
    <message>
        <source>the import %n cannot be resolved</source>
        <translation>der Import %n kann nicht aufgelöst werden</translation>
    </message>
    <message>
        <source>the call of %n is ambiguous</source>
        <translation>der Aufruf von %n ist mehrdeutig</translation>
    </message>
    <message>
        <source>cannot find field %n1 in %n2</source>
        <translation>Feld %n1 in %n2 nicht gefunden</translation>
    </message>
    <message>
        <source>%t cannot be used in a static context</source>
        <translation>%t kann nicht in einem statischen Kontext verwendet werden</translation>
    </message>
    <message>
        <source>the target type of this %s is not a functional interface</source>
        <translation>der Zieltyp dieses Ausdrucks (%s) ist kein funktionales Interface</translation>
    </message>
    <message>
        <source>an array is required here, but the type is %s</source>
        <translation>hier ist ein Array erforderlich, der Typ ist aber %s</translation>
    </message>
    <message>
        <source>a %s needs a target type</source>
        <translation>dieser Ausdruck (%s) benötigt einen Zieltyp</translation>
    </message>
    <message>
        <source>%n is already defined in %s</source>
        <translation>%n ist in %s bereits definiert</translation>
    </message>
    <message>
        <source>the type name %n is ambiguous: it may be %s1 or %s2</source>
        <translation>der Typname %n ist mehrdeutig: er kann %s1 oder %s2 bezeichnen</translation>
    </message>
    <message>
        <source>%n is not static and cannot be used in a static context</source>
        <translation>%n ist nicht statisch und kann nicht in einem statischen Kontext verwendet werden</translation>
    </message>
    <message>
        <source>%s is a primitive type and has no members</source>
        <translation>%s ist ein primitiver Typ und hat keine Member</translation>
    </message>
    <message>
        <source>cyclic inheritance involving %n</source>
        <translation>zyklische Vererbung mit %n</translation>
    </message>
    <message>
        <source>%n is not a class</source>
        <translation>%n ist keine Klasse</translation>
    </message>
    <message>
        <source>%n is not an interface</source>
        <translation>%n ist kein Interface</translation>
    </message>
    <message>
        <source>at end of file</source>
        <translation>am Dateiende</translation>
    </message>
    <message>
        <source>%s is not a Java source file (its name does not end in .java); it is not analysed</source>
        <translation>%s ist keine Java-Quelldatei (ihr Name endet nicht auf .java); sie wird nicht analysiert</translation>
    </message>
    <message>
        <source>end of file</source>
        <translation>Dateiende</translation>
    </message>
    <message>
        <source>int literal</source>
        <translation>int-Literal</translation>
    </message>
    <message>
        <source>long literal</source>
        <translation>long-Literal</translation>
    </message>
    <message>
        <source>float literal</source>
        <translation>float-Literal</translation>
    </message>
    <message>
        <source>double literal</source>
        <translation>double-Literal</translation>
    </message>
    <message>
        <source>character literal</source>
        <translation>Zeichenliteral</translation>
    </message>
    <message>
        <source>string literal</source>
        <translation>Zeichenkettenliteral</translation>
    </message>
    <message>
        <source>text block</source>
        <translation>Textblock</translation>
    </message>
    <message>
        <source>lambda expression</source>
        <translation>Lambda-Ausdruck</translation>
    </message>
    <message>
        <source>method reference</source>
        <translation>Methodenreferenz</translation>
    </message>
    <message>
        <source>lambda</source>
        <translation>Lambda</translation>
    </message>
    <message>
        <source>this method</source>
        <translation>dieser Methode</translation>
    </message>
    <message>
        <source>this file</source>
        <translation>dieser Datei</translation>
    </message>
    <message>
        <source>this class</source>
        <translation>dieser Klasse</translation>
    </message>
    <message>
        <source>malformed Unicode escape</source>
        <translation>fehlerhafte Unicode-Escape-Sequenz</translation>
    </message>
    <message>
        <source>illegal character</source>
        <translation>unzulässiges Zeichen</translation>
    </message>
    <message>
        <source>unterminated comment</source>
        <translation>nicht abgeschlossener Kommentar</translation>
    </message>
    <message>
        <source>unterminated string literal</source>
        <translation>nicht abgeschlossenes Zeichenkettenliteral</translation>
    </message>
    <message>
        <source>unterminated character literal</source>
        <translation>nicht abgeschlossenes Zeichenliteral</translation>
    </message>
    <message>
        <source>empty character literal</source>
        <translation>leeres Zeichenliteral</translation>
    </message>
    <message>
        <source>unterminated text block</source>
        <translation>nicht abgeschlossener Textblock</translation>
    </message>
    <message>
        <source>text block opening delimiter must end its line</source>
        <translation>der öffnende Begrenzer eines Textblocks muss am Zeilenende stehen</translation>
    </message>
    <message>
        <source>illegal escape sequence</source>
        <translation>unzulässige Escape-Sequenz</translation>
    </message>
    <message>
        <source>underscore not between digits</source>
        <translation>Unterstrich nicht zwischen Ziffern</translation>
    </message>
    <message>
        <source>digit not allowed in this radix</source>
        <translation>Ziffer in dieser Basis nicht zulässig</translation>
    </message>
    <message>
        <source>number without digits</source>
        <translation>Zahl ohne Ziffern</translation>
    </message>
    <message>
        <source>hexadecimal floating-point literal without binary exponent</source>
        <translation>hexadezimales Gleitkommaliteral ohne binären Exponenten</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>, line %1</source>
        <translation>, Zeile %1</translation>
    </message>
    <message>
        <source>%1 more errors were not shown
</source>
        <translation>%1 weitere Fehler wurden nicht angezeigt
</translation>
    </message>
</context>
</TS>
