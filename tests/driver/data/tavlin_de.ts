<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A test catalogue for the "tavlin_" prefix only: the program's messages
     are translated while the banner and the front end stay in English. -->
<TS version="2.1" language="de">
<context>
    <name>Tavlin</name>
    <message>
        <source>Error on: %1 while parsing command line
</source>
        <translation>Fehler bei: %1 während der Befehlszeilenprüfung
</translation>
    </message>
</context>
</TS>
