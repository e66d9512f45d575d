<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Tavlin</name>
    <message>
        <source>Error: file %1 does not exist
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error on: %1 while parsing command line
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Directory %1 does not exist
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Usage: &lt;java source files&gt; [ -classpath val ] [ -metric ]
[ -test_class &lt;java classes&gt; -o &lt;testName&gt; ] [ -stub_class &lt;java classes&gt; ]
[ -typical ] [-j2se | -j2me | -midlet] [ -pref &lt;prefix&gt; ] [ -ofile &lt;output file&gt; ] [ -odir &lt;output directory&gt; ]

-classpath
Set the EDGCLASSPATH value to &apos;val&apos;.
-metric
Metrics will be generated for classes in Java source files list.
-test_method | -tm (&lt;java method&gt; &lt;line&gt;)
Specifies the set of couple (method line index) to be generated for a class under test
-test_class | -tc &lt;java classes&gt;
Specifies the classes to be explicitly tested (classname or filename).
-stub_class | -sc &lt;java classes&gt;
Specifies the classes to be explicitly stubbed (classname or filename).
-o &lt;testName&gt;
Specifies the name of the generated test.
-odir &lt;output directory&gt;
Specifies the directory where result files are to be generated.
-j2se | -j2me
Generate test harness for j2se or j2me testing framework respectively (the default is j2me).
-typical
Every classes used will be stubbed.
-pref &lt;prefix&gt;
Every generated class will be prefixed by &lt;prefix&gt; (the default value is &quot;Test&quot;).
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
