<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>cota::sheets</name>
    <message>
        <source>arquivo OLE truncado</source>
        <translation>truncated OLE file</translation>
    </message>
    <message>
        <source>cabeçalho OLE inválido</source>
        <translation>invalid OLE header</translation>
    </message>
    <message>
        <source>tabela de alocação OLE maior que o arquivo</source>
        <translation>OLE allocation table larger than the file</translation>
    </message>
    <message>
        <source>cadeia DIFAT inválida ou em ciclo</source>
        <translation>invalid or looping DIFAT chain</translation>
    </message>
    <message>
        <source>setor da tabela de alocação fora do arquivo</source>
        <translation>allocation table sector outside the file</translation>
    </message>
    <message>
        <source>diretório OLE sem entrada raiz</source>
        <translation>OLE directory without a root entry</translation>
    </message>
    <message>
        <source>fluxo OLE truncado</source>
        <translation>truncated OLE stream</translation>
    </message>
    <message>
        <source>cadeia de setores OLE sai do arquivo</source>
        <translation>OLE sector chain runs outside the file</translation>
    </message>
    <message>
        <source>cadeia de setores OLE em ciclo</source>
        <translation>looping OLE sector chain</translation>
    </message>
    <message>
        <source>não foi possível gravar o arquivo %1: %2</source>
        <translation>cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>não foi possível criar o arquivo %1: %2</source>
        <translation>cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>não foi possível criar o arquivo %1</source>
        <translation>cannot create the file %1</translation>
    </message>
    <message>
        <source>o arquivo %1 é somente leitura e não foi substituído</source>
        <translation>the file %1 is read-only and was not replaced</translation>
    </message>
    <message>
        <source>erro ao gravar o arquivo %1: %2</source>
        <translation>error writing the file %1: %2</translation>
    </message>
    <message>
        <source>arquivo não é uma planilha do Excel</source>
        <translation>the file is no Excel workbook</translation>
    </message>
    <message>
        <source>planilha grande demais: lê-la precisaria de mais de %1 MiB de memória (o arquivo, seus textos e suas células)</source>
        <translation>workbook too large: reading it would take more than %1 MiB of memory (the file, its texts and its cells)</translation>
    </message>
    <message>
        <source>planilha grande demais: mais de %1 células</source>
        <translation>workbook too large: more than %1 cells</translation>
    </message>
    <message>
        <source>não foi possível ler o arquivo</source>
        <translation>cannot read the file</translation>
    </message>
    <message>
        <source>o arquivo não existe</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>não foi possível abrir o arquivo: %1</source>
        <translation>cannot open the file: %1</translation>
    </message>
    <message>
        <source>é uma pasta, não um arquivo de planilha</source>
        <translation>it is a folder, not a workbook file</translation>
    </message>
    <message>
        <source>não é um arquivo comum (FIFO, dispositivo ou soquete): só se lê uma planilha de um arquivo</source>
        <translation>not a regular file (FIFO, device or socket): a workbook is read from a file only</translation>
    </message>
    <message>
        <source>o arquivo tem %1 bytes, mais que o limite do leitor de planilhas (%2)</source>
        <translation>the file has %1 bytes, more than the workbook reader&apos;s limit (%2)</translation>
    </message>
    <message>
        <source>planilha protegida por senha não é suportada</source>
        <translation>password-protected workbooks are not supported</translation>
    </message>
    <message>
        <source>planilha corrompida: %1</source>
        <translation>corrupt workbook: %1</translation>
    </message>
    <message>
        <source>fluxo da pasta de trabalho termina no meio de um registro</source>
        <translation>the workbook stream ends in the middle of a record</translation>
    </message>
    <message>
        <source>registro ultrapassa o fim do fluxo</source>
        <translation>record runs past the end of the stream</translation>
    </message>
    <message>
        <source>texto ultrapassa o fim do registro</source>
        <translation>text runs past the end of the record</translation>
    </message>
    <message>
        <source>caractere partido entre registros</source>
        <translation>character split between records</translation>
    </message>
    <message>
        <source>fluxo da pasta de trabalho vazio</source>
        <translation>empty workbook stream</translation>
    </message>
    <message>
        <source>fluxo da pasta de trabalho não começa por BOF</source>
        <translation>the workbook stream does not start with BOF</translation>
    </message>
    <message>
        <source>versão de planilha do Excel não suportada (anterior ao Excel 97)</source>
        <translation>unsupported Excel workbook version (older than Excel 97)</translation>
    </message>
    <message>
        <source>registro BOUNDSHEET curto demais</source>
        <translation>BOUNDSHEET record too short</translation>
    </message>
    <message>
        <source>registro SST curto demais</source>
        <translation>SST record too short</translation>
    </message>
    <message>
        <source>a pasta de trabalho não tem planilhas</source>
        <translation>the workbook has no sheets</translation>
    </message>
    <message>
        <source>planilha fora do fluxo da pasta de trabalho</source>
        <translation>sheet outside the workbook stream</translation>
    </message>
    <message>
        <source>planilha não começa por BOF</source>
        <translation>the sheet does not start with BOF</translation>
    </message>
    <message>
        <source>coluna fora dos limites: %1</source>
        <translation>column out of bounds: %1</translation>
    </message>
    <message>
        <source>registro de célula curto demais</source>
        <translation>cell record too short</translation>
    </message>
    <message>
        <source>índice de texto compartilhado inválido na célula %1</source>
        <translation>invalid shared string index in cell %1</translation>
    </message>
    <message>
        <source>planilha do Excel %1 não é suportada: salve-a como Pasta de Trabalho do Excel (.xlsx)</source>
        <translation>an Excel %1 workbook is not supported: save it as Excel Workbook (.xlsx)</translation>
    </message>
    <message>
        <source>o formato .xls comporta no máximo 256 colunas</source>
        <translation>the .xls format holds at most 256 columns</translation>
    </message>
    <message>
        <source>o formato .xls comporta no máximo 65.536 linhas</source>
        <translation>the .xls format holds at most 65,536 rows</translation>
    </message>
    <message>
        <source>erro ao gravar o arquivo %1</source>
        <translation>error writing the file %1</translation>
    </message>
    <message>
        <source>relação aponta para fora do pacote: %1</source>
        <translation>relationship points outside the package: %1</translation>
    </message>
    <message>
        <source>número de linha inválido: %1</source>
        <translation>invalid row number: %1</translation>
    </message>
    <message>
        <source>linhas demais na planilha</source>
        <translation>too many rows in the sheet</translation>
    </message>
    <message>
        <source>referência de célula inválida: %1</source>
        <translation>invalid cell reference: %1</translation>
    </message>
    <message>
        <source>colunas demais na linha %1</source>
        <translation>too many columns in row %1</translation>
    </message>
    <message>
        <source>valor lógico inválido na célula %1</source>
        <translation>invalid Boolean value in cell %1</translation>
    </message>
    <message>
        <source>número inválido na célula %1</source>
        <translation>invalid number in cell %1</translation>
    </message>
    <message>
        <source>planilha no formato binário (.xlsb) não é suportada</source>
        <translation>binary workbooks (.xlsb) are not supported</translation>
    </message>
    <message>
        <source>faltam as relações da pasta de trabalho (%1)</source>
        <translation>the workbook&apos;s relationships are missing (%1)</translation>
    </message>
    <message>
        <source>falta a planilha %1</source>
        <translation>the sheet %1 is missing</translation>
    </message>
    <message>
        <source>erro ao gravar a planilha: %1</source>
        <translation>error writing the workbook: %1</translation>
    </message>
    <message>
        <source>não foi possível criar um arquivo temporário: %1</source>
        <translation>cannot create a temporary file: %1</translation>
    </message>
    <message>
        <source>colunas demais para o formato .xlsx</source>
        <translation>too many columns for the .xlsx format</translation>
    </message>
    <message>
        <source>linhas demais para o formato .xlsx</source>
        <translation>too many rows for the .xlsx format</translation>
    </message>
    <message>
        <source>XML inválido em %1 (posição %2: %3)</source>
        <translation>invalid XML in %1 (position %2: %3)</translation>
    </message>
    <message>
        <source>documento incompleto</source>
        <translation>incomplete document</translation>
    </message>
    <message>
        <source>texto fora do elemento raiz</source>
        <translation>text outside the root element</translation>
    </message>
    <message>
        <source>entidade sem &apos;;&apos;</source>
        <translation>entity without &apos;;&apos;</translation>
    </message>
    <message>
        <source>entidade não definida</source>
        <translation>undefined entity</translation>
    </message>
    <message>
        <source>referência de caractere inválida</source>
        <translation>invalid character reference</translation>
    </message>
    <message>
        <source>marca XML grande demais</source>
        <translation>XML tag too large</translation>
    </message>
    <message>
        <source>XML com DOCTYPE recusado</source>
        <translation>XML with DOCTYPE refused</translation>
    </message>
    <message>
        <source>declaração não suportada</source>
        <translation>unsupported declaration</translation>
    </message>
    <message>
        <source>CDATA fora do elemento raiz</source>
        <translation>CDATA outside the root element</translation>
    </message>
    <message>
        <source>marca de fim inválida</source>
        <translation>invalid end tag</translation>
    </message>
    <message>
        <source>marca de fim não corresponde à de início</source>
        <translation>end tag does not match the start tag</translation>
    </message>
    <message>
        <source>atributo inválido</source>
        <translation>invalid attribute</translation>
    </message>
    <message>
        <source>marca sem nome</source>
        <translation>tag without a name</translation>
    </message>
    <message>
        <source>atributo sem espaço antes</source>
        <translation>attribute without a space before it</translation>
    </message>
    <message>
        <source>valor de atributo sem aspas</source>
        <translation>attribute value without quotes</translation>
    </message>
    <message>
        <source>mais de um elemento raiz</source>
        <translation>more than one root element</translation>
    </message>
    <message>
        <source>&apos;&lt;&apos; em valor de atributo</source>
        <translation>&apos;&lt;&apos; in an attribute value</translation>
    </message>
    <message>
        <source>XML com entidades recusado</source>
        <translation>XML with entities refused</translation>
    </message>
    <message>
        <source>sem memória para ler a planilha</source>
        <translation>out of memory reading the workbook</translation>
    </message>
    <message>
        <source>XML inválido em %1 (linha %2: %3)</source>
        <translation>invalid XML in %1 (line %2: %3)</translation>
    </message>
    <message>
        <source>aninhamento profundo demais</source>
        <translation>nesting too deep</translation>
    </message>
    <message>
        <source>planilha com um texto de mais de %1 MiB numa célula</source>
        <translation>workbook with a text of more than %1 MiB in one cell</translation>
    </message>
    <message>
        <source>sem memória para abrir a planilha</source>
        <translation>out of memory opening the workbook</translation>
    </message>
    <message>
        <source>arquivo zip inválido (%1)</source>
        <translation>invalid zip file (%1)</translation>
    </message>
    <message>
        <source>entrada repetida no arquivo zip: %1</source>
        <translation>repeated entry in the zip file: %1</translation>
    </message>
    <message>
        <source>arquivo zip truncado</source>
        <translation>truncated zip file</translation>
    </message>
    <message>
        <source>arquivo zip truncado (fim do diretório não encontrado)</source>
        <translation>truncated zip file (end of directory not found)</translation>
    </message>
    <message>
        <source>diretório zip64 inválido</source>
        <translation>invalid zip64 directory</translation>
    </message>
    <message>
        <source>arquivo zip truncado (diretório fora do arquivo)</source>
        <translation>truncated zip file (directory outside the file)</translation>
    </message>
    <message>
        <source>diretório zip inválido</source>
        <translation>invalid zip directory</translation>
    </message>
    <message>
        <source>entrada zip fora do arquivo</source>
        <translation>zip entry outside the file</translation>
    </message>
    <message>
        <source>entradas sobrepostas no arquivo zip</source>
        <translation>overlapping entries in the zip file</translation>
    </message>
    <message>
        <source>entrada zip ilegível</source>
        <translation>unreadable zip entry</translation>
    </message>
    <message>
        <source>método de compressão não suportado em %1</source>
        <translation>unsupported compression method in %1</translation>
    </message>
    <message>
        <source>%1 descompactado passa do limite de %2 MiB</source>
        <translation>%1 decompressed exceeds the limit of %2 MiB</translation>
    </message>
    <message>
        <source>não foi possível ler %1 (%2)</source>
        <translation>cannot read %1 (%2)</translation>
    </message>
    <message>
        <source>dados compactados inválidos em %1 (%2)</source>
        <translation>invalid compressed data in %1 (%2)</translation>
    </message>
    <message>
        <source>conteúdo descompactado passa do limite de %1 MiB</source>
        <translation>decompressed content exceeds the limit of %1 MiB</translation>
    </message>
    <message>
        <source>taxa de compressão suspeita em %1 (bomba de zip)</source>
        <translation>suspicious compression ratio in %1 (zip bomb)</translation>
    </message>
</context>
</TS>
