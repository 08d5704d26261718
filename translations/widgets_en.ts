<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>cota::widgets::DataSetModel</name>
    <message><source>'%1' não é um valor numérico válido</source><translation>'%1' is not a valid number</translation></message>
    <message><source>'%1' não é uma data válida</source><translation>'%1' is not a valid date</translation></message>
</context>
<context>
    <name>cota::widgets::FieldEdit</name>
    <message><source>'%1' não é um valor numérico válido</source><translation>'%1' is not a valid number</translation></message>
    <message><source>'%1' não é uma data válida</source><translation>'%1' is not a valid date</translation></message>
</context>
<context>
    <name>cota::widgets::DataGrid</name>
    <message><source>(Todos)</source><translation>(All)</translation></message>
    <message><source>(Vazios)</source><translation>(Blanks)</translation></message>
</context>
</TS>
