<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>NUVOIdent</name>
    <message>
        <source>Tavlin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Java Source Code Parser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version 0.1.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright (C) 2026 The Tavlin developers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
