<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>EDGJFE</name>
    <message>
        <source>remark</source>
        <translation>remarque</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>avertissement</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>catastrophic error</source>
        <translation>erreur catastrophique</translation>
    </message>
    <message>
        <source>command-line error</source>
        <translation>erreur de ligne de commande</translation>
    </message>
    <message>
        <source>internal error</source>
        <translation>erreur interne</translation>
    </message>
    <message>
        <source>Error limit reached.</source>
        <translation>Limite d'erreurs atteinte.</translation>
    </message>
    <message>
        <source>could not open source file %s</source>
        <translation>impossible d'ouvrir le fichier source %s</translation>
    </message>
    <message>
        <source>source file %s is a directory</source>
        <translation>le fichier source %s est un répertoire</translation>
    </message>
    <message>
        <source>could not read source file %s</source>
        <translation>impossible de lire le fichier source %s</translation>
    </message>
    <message>
        <source>the file is not valid UTF-8; it is read as Latin-1</source>
        <translation>le fichier n'est pas en UTF-8 valide ; il est lu en Latin-1</translation>
    </message>
    <message>
        <source>source file %s is too large</source>
        <translation>le fichier source %s est trop volumineux</translation>
    </message>
    <message>
        <source>unknown option %s</source>
        <translation>option inconnue %s</translation>
    </message>
    <message>
        <source>no source files</source>
        <translation>aucun fichier source</translation>
    </message>
    <message>
        <source>1 error detected in the compilation of %s.</source>
        <translation>1 erreur détectée lors de la compilation de %s.</translation>
    </message>
    <message>
        <source>%d errors detected in the compilation of %s.</source>
        <translation>%d erreurs détectées lors de la compilation de %s.</translation>
    </message>
    <message>
        <source>Compilation terminated.</source>
        <translation>Compilation interrompue.</translation>
    </message>
    <message>
        <source>the Java system classes were not found (%s); set JAVA_HOME to a JDK or give the classes with -classpath</source>
        <translation>les classes système Java sont introuvables (%s) ; faites pointer JAVA_HOME vers un JDK ou indiquez les classes avec -classpath</translation>
    </message>
    <message>
        <source>expected %t1 but found %t2</source>
        <translation>%t1 attendu, mais %t2 trouvé</translation>
    </message>
    <message>
        <source>expected an identifier but found %t</source>
        <translation>identificateur attendu, mais %t trouvé</translation>
    </message>
    <message>
        <source>expected an expression but found %t</source>
        <translation>expression attendue, mais %t trouvé</translation>
    </message>
    <message>
        <source>expected a type but found %t</source>
        <translation>type attendu, mais %t trouvé</translation>
    </message>
    <message>
        <source>expected a class, interface, enum or record declaration but found %t</source>
        <translation>déclaration de classe, d'interface, d'enum ou de record attendue, mais %t trouvé</translation>
    </message>
    <message>
        <source>expected a member declaration but found %t</source>
        <translation>déclaration de membre attendue, mais %t trouvé</translation>
    </message>
    <message>
        <source>expected a statement but found %t</source>
        <translation>instruction attendue, mais %t trouvé</translation>
    </message>
    <message>
        <source>nesting deeper than %d levels</source>
        <translation>imbrication de plus de %d niveaux</translation>
    </message>
    <message>
        <source>modifier %t is not allowed here</source>
        <translation>le modificateur %t n'est pas autorisé ici</translation>
    </message>
    <message>
        <source>repeated modifier %t</source>
        <translation>modificateur %t répété</translation>
    </message>
    <message>
        <source>try without catch, finally or resource declarations</source>
        <translation>try sans catch, finally ni déclaration de ressources</translation>
    </message>
    <message>
        <source>not a statement</source>
        <translation>ce n'est pas une instruction</translation>
    </message>
    <message>
        <source>illegal start of expression: %t</source>
        <translation>début d'expression illégal : %t</translation>
    </message>
    <message>
        <source>else without if</source>
        <translation>else sans if</translation>
    </message>
    <message>
        <source>%t outside switch</source>
        <translation>%t en dehors d'un switch</translation>
    </message>
    <message>
        <source>different case kinds used in the switch</source>
        <translation>formes de case différentes dans le switch</translation>
    </message>
    <message>
        <source>a variable-arity parameter must be the last parameter</source>
        <translation>un paramètre d'arité variable doit être le dernier paramètre</translation>
    </message>
    <message>
        <source>invalid lambda parameter list</source>
        <translation>liste de paramètres lambda invalide</translation>
    </message>
    <message>
        <source>missing method body, or declare abstract</source>
        <translation>corps de méthode manquant ; ou déclarez la méthode abstract</translation>
    </message>
    <message>
        <source>unexpected %t</source>
        <translation>%t inattendu</translation>
    </message>
    <message>
        <source>'_' may only name an unnamed variable or pattern</source>
        <translation>'_' ne peut nommer qu'une variable ou un motif sans nom</translation>
    </message>
    <message>
        <source>%t cannot be used as a type name</source>
        <translation>%t ne peut pas servir de nom de type</translation>
    </message>
    <message>
        <source>an explicit constructor invocation must be a statement of a constructor body</source>
        <translation>un appel explicite de constructeur doit être une instruction du corps d'un constructeur</translation>
    </message>
    <message>
        <source>a compact source file cannot have a package declaration</source>
        <translation>un fichier source compact ne peut pas avoir de déclaration de package</translation>
    </message>
    <message>
        <source>a compact source file must declare a method</source>
        <translation>un fichier source compact doit déclarer une méthode</translation>
    </message>
    <message>
        <source>expected a module directive but found %t</source>
        <translation>directive de module attendue, mais %t trouvé</translation>
    </message>
    <message>
        <source>expected a case label but found %t</source>
        <translation>étiquette case attendue, mais %t trouvé</translation>
    </message>
    <message>
        <source>an interface cannot have initializers</source>
        <translation>une interface ne peut pas avoir d'initialiseurs</translation>
    </message>
    <message>
        <source>an interface cannot have constructors</source>
        <translation>une interface ne peut pas avoir de constructeurs</translation>
    </message>
    <message>
        <source>only a record can have a compact constructor</source>
        <translation>seul un record peut avoir un constructeur compact</translation>
    </message>
    <message>
        <source>array dimension missing</source>
        <translation>dimension de tableau manquante</translation>
    </message>
    <message>
        <source>integer literal out of range</source>
        <translation>littéral entier hors limites</translation>
    </message>
    <message>
        <source>floating-point literal too large</source>
        <translation>littéral à virgule flottante trop grand</translation>
    </message>
    <message>
        <source>floating-point literal too small</source>
        <translation>littéral à virgule flottante trop petit</translation>
    </message>
    <message>
        <source>a declaration is not allowed here</source>
        <translation>une déclaration n'est pas autorisée ici</translation>
    </message>
    <message>
        <source>%t without try</source>
        <translation>%t sans try</translation>
    </message>
    <message>
        <source>'&lt;&gt;' is not allowed here</source>
        <translation>'&lt;&gt;' n'est pas autorisé ici</translation>
    </message>
    <message>
        <source>a receiver parameter must be the first parameter</source>
        <translation>un paramètre receveur doit être le premier paramètre</translation>
    </message>
    <message>
        <source>'default' in a case label may only follow 'null'</source>
        <translation>'default' dans une étiquette case ne peut que suivre 'null'</translation>
    </message>
    <message>
        <source>an annotation interface element cannot have parameters</source>
        <translation>un élément d'interface d'annotation ne peut pas avoir de paramètres</translation>
    </message>
    <message>
        <source>only an annotation interface element can have a default value</source>
        <translation>seul un élément d'interface d'annotation peut avoir une valeur par défaut</translation>
    </message>
    <message>
        <source>an interface method with a body must be default, static or private</source>
        <translation>une méthode d'interface avec un corps doit être default, static ou private</translation>
    </message>
    <message>
        <source>an array creation cannot have both dimension expressions and an initializer</source>
        <translation>une création de tableau ne peut pas avoir à la fois des expressions de dimension et un initialiseur</translation>
    </message>
    <message>
        <source>'var' is not allowed as an element type of an array</source>
        <translation>'var' n'est pas autorisé comme type d'élément d'un tableau</translation>
    </message>
    <message>
        <source>cannot read class file %s1: %s2</source>
        <translation>impossible de lire le fichier de classe %s1 : %s2</translation>
    </message>
    <message>
        <source>cannot find type %n</source>
        <translation>type %n introuvable</translation>
    </message>
    <message>
        <source>cannot find symbol %n</source>
        <translation>symbole %n introuvable</translation>
    </message>
    <message>
        <source>cannot find method %n1 in %n2</source>
        <translation>méthode %n1 introuvable dans %n2</translation>
    </message>
    <message>
        <source>no method %n matches the arguments (%s)</source>
        <translation>aucune méthode %n ne correspond aux arguments (%s)</translation>
    </message>
    <message>
        <source>no constructor of %n matches the arguments (%s)</source>
        <translation>aucun constructeur de %n ne correspond aux arguments (%s)</translation>
    </message>
    <message>
        <source>the import %n cannot be resolved</source>
        <translation>l'import %n ne peut pas être résolu</translation>
    </message>
    <message>
        <source>the call of %n is ambiguous</source>
        <translation>l'appel de %n est ambigu</translation>
    </message>
    <message>
        <source>cannot find field %n1 in %n2</source>
        <translation>champ %n1 introuvable dans %n2</translation>
    </message>
    <message>
        <source>%t cannot be used in a static context</source>
        <translation>%t ne peut pas être utilisé dans un contexte statique</translation>
    </message>
    <message>
        <source>the target type of this %s is not a functional interface</source>
        <translation>le type cible de cette expression (%s) n'est pas une interface fonctionnelle</translation>
    </message>
    <message>
        <source>an array is required here, but the type is %s</source>
        <translation>un tableau est requis ici, mais le type est %s</translation>
    </message>
    <message>
        <source>a %s needs a target type</source>
        <translation>cette expression (%s) nécessite un type cible</translation>
    </message>
    <message>
        <source>%n is already defined in %s</source>
        <translation>%n est déjà défini dans %s</translation>
    </message>
    <message>
        <source>the type name %n is ambiguous: it may be %s1 or %s2</source>
        <translation>le nom de type %n est ambigu : il peut désigner %s1 ou %s2</translation>
    </message>
    <message>
        <source>%n is not static and cannot be used in a static context</source>
        <translation>%n n'est pas statique et ne peut pas être utilisé dans un contexte statique</translation>
    </message>
    <message>
        <source>%s is a primitive type and has no members</source>
        <translation>%s est un type primitif et n'a pas de membres</translation>
    </message>
    <message>
        <source>cyclic inheritance involving %n</source>
        <translation>héritage cyclique impliquant %n</translation>
    </message>
    <message>
        <source>%n is not a class</source>
        <translation>%n n'est pas une classe</translation>
    </message>
    <message>
        <source>%n is not an interface</source>
        <translation>%n n'est pas une interface</translation>
    </message>
    <message>
        <source>at end of file</source>
        <translation>à la fin du fichier</translation>
    </message>
    <message>
        <source>%s is not a Java source file (its name does not end in .java); it is not analysed</source>
        <translation>%s n'est pas un fichier source Java (son nom ne se termine pas par .java) ; il n'est pas analysé</translation>
    </message>
    <message>
        <source>end of file</source>
        <translation>fin de fichier</translation>
    </message>
    <message>
        <source>int literal</source>
        <translation>littéral int</translation>
    </message>
    <message>
        <source>long literal</source>
        <translation>littéral long</translation>
    </message>
    <message>
        <source>float literal</source>
        <translation>littéral float</translation>
    </message>
    <message>
        <source>double literal</source>
        <translation>littéral double</translation>
    </message>
    <message>
        <source>character literal</source>
        <translation>littéral de caractère</translation>
    </message>
    <message>
        <source>string literal</source>
        <translation>littéral de chaîne</translation>
    </message>
    <message>
        <source>text block</source>
        <translation>bloc de texte</translation>
    </message>
    <message>
        <source>lambda expression</source>
        <translation>expression lambda</translation>
    </message>
    <message>
        <source>method reference</source>
        <translation>référence de méthode</translation>
    </message>
    <message>
        <source>lambda</source>
        <translation>lambda</translation>
    </message>
    <message>
        <source>this method</source>
        <translation>cette méthode</translation>
    </message>
    <message>
        <source>this file</source>
        <translation>ce fichier</translation>
    </message>
    <message>
        <source>this class</source>
        <translation>cette classe</translation>
    </message>
    <message>
        <source>malformed Unicode escape</source>
        <translation>séquence d'échappement Unicode mal formée</translation>
    </message>
    <message>
        <source>illegal character</source>
        <translation>caractère illégal</translation>
    </message>
    <message>
        <source>unterminated comment</source>
        <translation>commentaire non terminé</translation>
    </message>
    <message>
        <source>unterminated string literal</source>
        <translation>littéral de chaîne non terminé</translation>
    </message>
    <message>
        <source>unterminated character literal</source>
        <translation>littéral de caractère non terminé</translation>
    </message>
    <message>
        <source>empty character literal</source>
        <translation>littéral de caractère vide</translation>
    </message>
    <message>
        <source>unterminated text block</source>
        <translation>bloc de texte non terminé</translation>
    </message>
    <message>
        <source>text block opening delimiter must end its line</source>
        <translation>le délimiteur ouvrant d'un bloc de texte doit terminer sa ligne</translation>
    </message>
    <message>
        <source>illegal escape sequence</source>
        <translation>séquence d'échappement illégale</translation>
    </message>
    <message>
        <source>underscore not between digits</source>
        <translation>'_' ailleurs qu'entre deux chiffres</translation>
    </message>
    <message>
        <source>digit not allowed in this radix</source>
        <translation>chiffre non autorisé dans cette base</translation>
    </message>
    <message>
        <source>number without digits</source>
        <translation>nombre sans chiffres</translation>
    </message>
    <message>
        <source>hexadecimal floating-point literal without binary exponent</source>
        <translation>littéral hexadécimal à virgule flottante sans exposant binaire</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>, line %1</source>
        <translation>, ligne %1</translation>
    </message>
    <message>
        <source>%1 more errors were not shown
</source>
        <translation>%1 autres erreurs n'ont pas été affichées
</translation>
    </message>
</context>
</TS>
