<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>NUVOIdent</name>
    <message>
        <source>Tavlin</source>
        <translation>Tavlin</translation>
    </message>
    <message>
        <source>Java Source Code Parser</source>
        <translation>Analyseur de code source Java</translation>
    </message>
    <message>
        <source>Version 0.1.0</source>
        <translation>Version 0.1.0</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 The Tavlin developers.</source>
        <translation>Copyright (C) 2026 The Tavlin developers.</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Tous droits réservés.</translation>
    </message>
</context>
</TS>
