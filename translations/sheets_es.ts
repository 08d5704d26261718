<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>cota::sheets</name>
    <message>
        <source>arquivo OLE truncado</source>
        <translation>archivo OLE truncado</translation>
    </message>
    <message>
        <source>cabeçalho OLE inválido</source>
        <translation>encabezado OLE inválido</translation>
    </message>
    <message>
        <source>tabela de alocação OLE maior que o arquivo</source>
        <translation>tabla de asignación OLE mayor que el archivo</translation>
    </message>
    <message>
        <source>cadeia DIFAT inválida ou em ciclo</source>
        <translation>cadena DIFAT inválida o en ciclo</translation>
    </message>
    <message>
        <source>setor da tabela de alocação fora do arquivo</source>
        <translation>sector de la tabla de asignación fuera del archivo</translation>
    </message>
    <message>
        <source>diretório OLE sem entrada raiz</source>
        <translation>directorio OLE sin entrada raíz</translation>
    </message>
    <message>
        <source>fluxo OLE truncado</source>
        <translation>flujo OLE truncado</translation>
    </message>
    <message>
        <source>cadeia de setores OLE sai do arquivo</source>
        <translation>la cadena de sectores OLE sale del archivo</translation>
    </message>
    <message>
        <source>cadeia de setores OLE em ciclo</source>
        <translation>cadena de sectores OLE en ciclo</translation>
    </message>
    <message>
        <source>não foi possível gravar o arquivo %1: %2</source>
        <translation>no se pudo grabar el archivo %1: %2</translation>
    </message>
    <message>
        <source>não foi possível criar o arquivo %1: %2</source>
        <translation>no se pudo crear el archivo %1: %2</translation>
    </message>
    <message>
        <source>não foi possível criar o arquivo %1</source>
        <translation>no se pudo crear el archivo %1</translation>
    </message>
    <message>
        <source>o arquivo %1 é somente leitura e não foi substituído</source>
        <translation>el archivo %1 es de solo lectura y no se reemplazó</translation>
    </message>
    <message>
        <source>erro ao gravar o arquivo %1: %2</source>
        <translation>error al grabar el archivo %1: %2</translation>
    </message>
    <message>
        <source>arquivo não é uma planilha do Excel</source>
        <translation>el archivo no es una hoja de cálculo de Excel</translation>
    </message>
    <message>
        <source>planilha grande demais: lê-la precisaria de mais de %1 MiB de memória (o arquivo, seus textos e suas células)</source>
        <translation>hoja de cálculo demasiado grande: leerla necesitaría más de %1 MiB de memoria (el archivo, sus textos y sus celdas)</translation>
    </message>
    <message>
        <source>planilha grande demais: mais de %1 células</source>
        <translation>hoja de cálculo demasiado grande: más de %1 celdas</translation>
    </message>
    <message>
        <source>não foi possível ler o arquivo</source>
        <translation>no se pudo leer el archivo</translation>
    </message>
    <message>
        <source>o arquivo não existe</source>
        <translation>el archivo no existe</translation>
    </message>
    <message>
        <source>não foi possível abrir o arquivo: %1</source>
        <translation>no se pudo abrir el archivo: %1</translation>
    </message>
    <message>
        <source>é uma pasta, não um arquivo de planilha</source>
        <translation>es una carpeta, no un archivo de hoja de cálculo</translation>
    </message>
    <message>
        <source>não é um arquivo comum (FIFO, dispositivo ou soquete): só se lê uma planilha de um arquivo</source>
        <translation>no es un archivo común (FIFO, dispositivo o socket): una hoja de cálculo solo se lee de un archivo</translation>
    </message>
    <message>
        <source>o arquivo tem %1 bytes, mais que o limite do leitor de planilhas (%2)</source>
        <translation>el archivo tiene %1 bytes, más que el límite del lector de hojas de cálculo (%2)</translation>
    </message>
    <message>
        <source>planilha protegida por senha não é suportada</source>
        <translation>no se admiten hojas de cálculo protegidas con contraseña</translation>
    </message>
    <message>
        <source>planilha corrompida: %1</source>
        <translation>hoja de cálculo dañada: %1</translation>
    </message>
    <message>
        <source>fluxo da pasta de trabalho termina no meio de um registro</source>
        <translation>el flujo del libro termina en medio de un registro</translation>
    </message>
    <message>
        <source>registro ultrapassa o fim do fluxo</source>
        <translation>el registro sobrepasa el fin del flujo</translation>
    </message>
    <message>
        <source>texto ultrapassa o fim do registro</source>
        <translation>el texto sobrepasa el fin del registro</translation>
    </message>
    <message>
        <source>caractere partido entre registros</source>
        <translation>carácter partido entre registros</translation>
    </message>
    <message>
        <source>fluxo da pasta de trabalho vazio</source>
        <translation>flujo del libro vacío</translation>
    </message>
    <message>
        <source>fluxo da pasta de trabalho não começa por BOF</source>
        <translation>el flujo del libro no empieza por BOF</translation>
    </message>
    <message>
        <source>versão de planilha do Excel não suportada (anterior ao Excel 97)</source>
        <translation>versión de hoja de cálculo de Excel no admitida (anterior a Excel 97)</translation>
    </message>
    <message>
        <source>registro BOUNDSHEET curto demais</source>
        <translation>registro BOUNDSHEET demasiado corto</translation>
    </message>
    <message>
        <source>registro SST curto demais</source>
        <translation>registro SST demasiado corto</translation>
    </message>
    <message>
        <source>a pasta de trabalho não tem planilhas</source>
        <translation>el libro no tiene hojas</translation>
    </message>
    <message>
        <source>planilha fora do fluxo da pasta de trabalho</source>
        <translation>hoja fuera del flujo del libro</translation>
    </message>
    <message>
        <source>planilha não começa por BOF</source>
        <translation>la hoja no empieza por BOF</translation>
    </message>
    <message>
        <source>coluna fora dos limites: %1</source>
        <translation>columna fuera de los límites: %1</translation>
    </message>
    <message>
        <source>registro de célula curto demais</source>
        <translation>registro de celda demasiado corto</translation>
    </message>
    <message>
        <source>índice de texto compartilhado inválido na célula %1</source>
        <translation>índice de texto compartido inválido en la celda %1</translation>
    </message>
    <message>
        <source>planilha do Excel %1 não é suportada: salve-a como Pasta de Trabalho do Excel (.xlsx)</source>
        <translation>la hoja de cálculo de Excel %1 no se admite: guárdela como Libro de Excel (.xlsx)</translation>
    </message>
    <message>
        <source>o formato .xls comporta no máximo 256 colunas</source>
        <translation>el formato .xls admite como máximo 256 columnas</translation>
    </message>
    <message>
        <source>o formato .xls comporta no máximo 65.536 linhas</source>
        <translation>el formato .xls admite como máximo 65.536 filas</translation>
    </message>
    <message>
        <source>erro ao gravar o arquivo %1</source>
        <translation>error al grabar el archivo %1</translation>
    </message>
    <message>
        <source>relação aponta para fora do pacote: %1</source>
        <translation>la relación apunta fuera del paquete: %1</translation>
    </message>
    <message>
        <source>número de linha inválido: %1</source>
        <translation>número de fila inválido: %1</translation>
    </message>
    <message>
        <source>linhas demais na planilha</source>
        <translation>demasiadas filas en la hoja</translation>
    </message>
    <message>
        <source>referência de célula inválida: %1</source>
        <translation>referencia de celda inválida: %1</translation>
    </message>
    <message>
        <source>colunas demais na linha %1</source>
        <translation>demasiadas columnas en la fila %1</translation>
    </message>
    <message>
        <source>valor lógico inválido na célula %1</source>
        <translation>valor lógico inválido en la celda %1</translation>
    </message>
    <message>
        <source>número inválido na célula %1</source>
        <translation>número inválido en la celda %1</translation>
    </message>
    <message>
        <source>planilha no formato binário (.xlsb) não é suportada</source>
        <translation>no se admiten hojas de cálculo en formato binario (.xlsb)</translation>
    </message>
    <message>
        <source>faltam as relações da pasta de trabalho (%1)</source>
        <translation>faltan las relaciones del libro (%1)</translation>
    </message>
    <message>
        <source>falta a planilha %1</source>
        <translation>falta la hoja %1</translation>
    </message>
    <message>
        <source>erro ao gravar a planilha: %1</source>
        <translation>error al grabar la hoja de cálculo: %1</translation>
    </message>
    <message>
        <source>não foi possível criar um arquivo temporário: %1</source>
        <translation>no se pudo crear un archivo temporal: %1</translation>
    </message>
    <message>
        <source>colunas demais para o formato .xlsx</source>
        <translation>demasiadas columnas para el formato .xlsx</translation>
    </message>
    <message>
        <source>linhas demais para o formato .xlsx</source>
        <translation>demasiadas filas para el formato .xlsx</translation>
    </message>
    <message>
        <source>XML inválido em %1 (posição %2: %3)</source>
        <translation>XML inválido en %1 (posición %2: %3)</translation>
    </message>
    <message>
        <source>documento incompleto</source>
        <translation>documento incompleto</translation>
    </message>
    <message>
        <source>texto fora do elemento raiz</source>
        <translation>texto fuera del elemento raíz</translation>
    </message>
    <message>
        <source>entidade sem &apos;;&apos;</source>
        <translation>entidad sin &apos;;&apos;</translation>
    </message>
    <message>
        <source>entidade não definida</source>
        <translation>entidad no definida</translation>
    </message>
    <message>
        <source>referência de caractere inválida</source>
        <translation>referencia de carácter inválida</translation>
    </message>
    <message>
        <source>marca XML grande demais</source>
        <translation>etiqueta XML demasiado grande</translation>
    </message>
    <message>
        <source>XML com DOCTYPE recusado</source>
        <translation>XML con DOCTYPE rechazado</translation>
    </message>
    <message>
        <source>declaração não suportada</source>
        <translation>declaración no admitida</translation>
    </message>
    <message>
        <source>CDATA fora do elemento raiz</source>
        <translation>CDATA fuera del elemento raíz</translation>
    </message>
    <message>
        <source>marca de fim inválida</source>
        <translation>etiqueta de cierre inválida</translation>
    </message>
    <message>
        <source>marca de fim não corresponde à de início</source>
        <translation>la etiqueta de cierre no corresponde a la de apertura</translation>
    </message>
    <message>
        <source>atributo inválido</source>
        <translation>atributo inválido</translation>
    </message>
    <message>
        <source>marca sem nome</source>
        <translation>etiqueta sin nombre</translation>
    </message>
    <message>
        <source>atributo sem espaço antes</source>
        <translation>atributo sin espacio antes</translation>
    </message>
    <message>
        <source>valor de atributo sem aspas</source>
        <translation>valor de atributo sin comillas</translation>
    </message>
    <message>
        <source>mais de um elemento raiz</source>
        <translation>más de un elemento raíz</translation>
    </message>
    <message>
        <source>&apos;&lt;&apos; em valor de atributo</source>
        <translation>&apos;&lt;&apos; en valor de atributo</translation>
    </message>
    <message>
        <source>XML com entidades recusado</source>
        <translation>XML con entidades rechazado</translation>
    </message>
    <message>
        <source>sem memória para ler a planilha</source>
        <translation>sin memoria para leer la hoja de cálculo</translation>
    </message>
    <message>
        <source>XML inválido em %1 (linha %2: %3)</source>
        <translation>XML inválido en %1 (línea %2: %3)</translation>
    </message>
    <message>
        <source>aninhamento profundo demais</source>
        <translation>anidamiento demasiado profundo</translation>
    </message>
    <message>
        <source>planilha com um texto de mais de %1 MiB numa célula</source>
        <translation>hoja de cálculo con un texto de más de %1 MiB en una celda</translation>
    </message>
    <message>
        <source>sem memória para abrir a planilha</source>
        <translation>sin memoria para abrir la hoja de cálculo</translation>
    </message>
    <message>
        <source>arquivo zip inválido (%1)</source>
        <translation>archivo zip inválido (%1)</translation>
    </message>
    <message>
        <source>entrada repetida no arquivo zip: %1</source>
        <translation>entrada repetida en el archivo zip: %1</translation>
    </message>
    <message>
        <source>arquivo zip truncado</source>
        <translation>archivo zip truncado</translation>
    </message>
    <message>
        <source>arquivo zip truncado (fim do diretório não encontrado)</source>
        <translation>archivo zip truncado (no se encontró el fin del directorio)</translation>
    </message>
    <message>
        <source>diretório zip64 inválido</source>
        <translation>directorio zip64 inválido</translation>
    </message>
    <message>
        <source>arquivo zip truncado (diretório fora do arquivo)</source>
        <translation>archivo zip truncado (directorio fuera del archivo)</translation>
    </message>
    <message>
        <source>diretório zip inválido</source>
        <translation>directorio zip inválido</translation>
    </message>
    <message>
        <source>entrada zip fora do arquivo</source>
        <translation>entrada zip fuera del archivo</translation>
    </message>
    <message>
        <source>entradas sobrepostas no arquivo zip</source>
        <translation>entradas superpuestas en el archivo zip</translation>
    </message>
    <message>
        <source>entrada zip ilegível</source>
        <translation>entrada zip ilegible</translation>
    </message>
    <message>
        <source>método de compressão não suportado em %1</source>
        <translation>método de compresión no admitido en %1</translation>
    </message>
    <message>
        <source>%1 descompactado passa do limite de %2 MiB</source>
        <translation>%1 descomprimido supera el límite de %2 MiB</translation>
    </message>
    <message>
        <source>não foi possível ler %1 (%2)</source>
        <translation>no se pudo leer %1 (%2)</translation>
    </message>
    <message>
        <source>dados compactados inválidos em %1 (%2)</source>
        <translation>datos comprimidos inválidos en %1 (%2)</translation>
    </message>
    <message>
        <source>conteúdo descompactado passa do limite de %1 MiB</source>
        <translation>el contenido descomprimido supera el límite de %1 MiB</translation>
    </message>
    <message>
        <source>taxa de compressão suspeita em %1 (bomba de zip)</source>
        <translation>tasa de compresión sospechosa en %1 (bomba zip)</translation>
    </message>
</context>
</TS>
