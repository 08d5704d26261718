-- Change logging of the quota rows, installed on every connection as temporary triggers (only
-- those may write into another schema's file). Mirrors the PostgreSQL triggers: one
-- VARGO.PARAMETRO_LOG row per changed QUANTIDADE, PESO or QUANTIDADE_INICIAL, and one
-- CORVANTA$AUD.LOG_AUDITORIA row per operation on a product row with "#field: old»new".

CREATE TEMP TRIGGER LOG_DISP_PRODUTO_UPDATE
AFTER UPDATE ON VARGO_VEN.DISPONIBILIDADE_PRODUTO
BEGIN
    INSERT INTO PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA, CHAVE_TABELA, DATA_ALTERACAO,
                               NOME_CAMPO, USUARIO, VALOR_ANTERIOR, VALOR_ATUAL)
    SELECT nextval('VARGO.SQ_PARAMETRO_LOG'), 'VARGO_VEN.DISPONIBILIDADE_PRODUTO',
           CAST(NEW.ID_DISPONIBILIDADE_PRODUTO AS TEXT), vargo_sysdate(), 'QUANTIDADE',
           current_db_user(), CAST(OLD.QUANTIDADE AS TEXT), CAST(NEW.QUANTIDADE AS TEXT)
     WHERE OLD.QUANTIDADE IS NOT NEW.QUANTIDADE;
    INSERT INTO PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA, CHAVE_TABELA, DATA_ALTERACAO,
                               NOME_CAMPO, USUARIO, VALOR_ANTERIOR, VALOR_ATUAL)
    SELECT nextval('VARGO.SQ_PARAMETRO_LOG'), 'VARGO_VEN.DISPONIBILIDADE_PRODUTO',
           CAST(NEW.ID_DISPONIBILIDADE_PRODUTO AS TEXT), vargo_sysdate(), 'PESO',
           current_db_user(), CAST(OLD.PESO AS TEXT), CAST(NEW.PESO AS TEXT)
     WHERE OLD.PESO IS NOT NEW.PESO;
    INSERT INTO LOG_AUDITORIA (ID_LOG_AUDITORIA, DONO, TABELA, CHAVE, DATA, USUARIO, OPERACAO,
                               VALORES1)
    SELECT nextval('CORVANTA$AUD.SQ_LOG_AUDITORIA'), 'VARGO_VEN', 'DISPONIBILIDADE_PRODUTO',
           NEW.ID_DISPONIBILIDADE_PRODUTO, vargo_sysdate(), current_db_user(), 'U', V.VALORES
      FROM (SELECT
              vargo_campo_auditado('U', 'quantidade', OLD.QUANTIDADE, NEW.QUANTIDADE)
              || vargo_campo_auditado('U', 'peso', OLD.PESO, NEW.PESO)
              || vargo_campo_auditado('U', 'quantidade_venda', OLD.QUANTIDADE_VENDA, NEW.QUANTIDADE_VENDA)
              || vargo_campo_auditado('U', 'peso_venda', OLD.PESO_VENDA, NEW.PESO_VENDA)
              || vargo_campo_auditado('U', 'quantidade_campanha', OLD.QUANTIDADE_CAMPANHA, NEW.QUANTIDADE_CAMPANHA)
              || vargo_campo_auditado('U', 'peso_campanha', OLD.PESO_CAMPANHA, NEW.PESO_CAMPANHA)
              AS VALORES) V
     WHERE V.VALORES <> '';
END;

CREATE TEMP TRIGGER LOG_DISP_PRODUTO_INSERT
AFTER INSERT ON VARGO_VEN.DISPONIBILIDADE_PRODUTO
BEGIN
    INSERT INTO LOG_AUDITORIA (ID_LOG_AUDITORIA, DONO, TABELA, CHAVE, DATA, USUARIO, OPERACAO,
                               VALORES1)
    SELECT nextval('CORVANTA$AUD.SQ_LOG_AUDITORIA'), 'VARGO_VEN', 'DISPONIBILIDADE_PRODUTO',
           NEW.ID_DISPONIBILIDADE_PRODUTO, vargo_sysdate(), current_db_user(), 'I', V.VALORES
      FROM (SELECT
              vargo_campo_auditado('I', 'quantidade', NULL, NEW.QUANTIDADE)
              || vargo_campo_auditado('I', 'peso', NULL, NEW.PESO)
              || vargo_campo_auditado('I', 'quantidade_venda', NULL, NEW.QUANTIDADE_VENDA)
              || vargo_campo_auditado('I', 'peso_venda', NULL, NEW.PESO_VENDA)
              || vargo_campo_auditado('I', 'quantidade_campanha', NULL, NEW.QUANTIDADE_CAMPANHA)
              || vargo_campo_auditado('I', 'peso_campanha', NULL, NEW.PESO_CAMPANHA)
              AS VALORES) V
     WHERE V.VALORES <> '';
END;

CREATE TEMP TRIGGER LOG_DISP_PRODUTO_DELETE
AFTER DELETE ON VARGO_VEN.DISPONIBILIDADE_PRODUTO
BEGIN
    INSERT INTO LOG_AUDITORIA (ID_LOG_AUDITORIA, DONO, TABELA, CHAVE, DATA, USUARIO, OPERACAO,
                               VALORES1)
    SELECT nextval('CORVANTA$AUD.SQ_LOG_AUDITORIA'), 'VARGO_VEN', 'DISPONIBILIDADE_PRODUTO',
           OLD.ID_DISPONIBILIDADE_PRODUTO, vargo_sysdate(), current_db_user(), 'D', V.VALORES
      FROM (SELECT
              vargo_campo_auditado('D', 'quantidade', OLD.QUANTIDADE, NULL)
              || vargo_campo_auditado('D', 'peso', OLD.PESO, NULL)
              || vargo_campo_auditado('D', 'quantidade_venda', OLD.QUANTIDADE_VENDA, NULL)
              || vargo_campo_auditado('D', 'peso_venda', OLD.PESO_VENDA, NULL)
              || vargo_campo_auditado('D', 'quantidade_campanha', OLD.QUANTIDADE_CAMPANHA, NULL)
              || vargo_campo_auditado('D', 'peso_campanha', OLD.PESO_CAMPANHA, NULL)
              AS VALORES) V
     WHERE V.VALORES <> '';
END;

CREATE TEMP TRIGGER LOG_DISP_REGIAO_UPDATE
AFTER UPDATE OF QUANTIDADE_INICIAL ON VARGO_VEN.DISPONIBILIDADE_REGIAO
WHEN OLD.QUANTIDADE_INICIAL IS NOT NEW.QUANTIDADE_INICIAL
BEGIN
    INSERT INTO PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA, CHAVE_TABELA, DATA_ALTERACAO,
                               NOME_CAMPO, USUARIO, VALOR_ANTERIOR, VALOR_ATUAL)
    VALUES (nextval('VARGO.SQ_PARAMETRO_LOG'), 'VARGO_VEN.DISPONIBILIDADE_REGIAO',
            CAST(NEW.ID_DISPONIBILIDADE_REGIAO AS TEXT), vargo_sysdate(), 'QUANTIDADE_INICIAL',
            current_db_user(), CAST(OLD.QUANTIDADE_INICIAL AS TEXT),
            CAST(NEW.QUANTIDADE_INICIAL AS TEXT));
END;

CREATE TEMP TRIGGER LOG_DISP_SETOR_UPDATE
AFTER UPDATE OF QUANTIDADE_INICIAL ON VARGO_VEN.DISPONIBILIDADE_SETOR
WHEN OLD.QUANTIDADE_INICIAL IS NOT NEW.QUANTIDADE_INICIAL
BEGIN
    INSERT INTO PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA, CHAVE_TABELA, DATA_ALTERACAO,
                               NOME_CAMPO, USUARIO, VALOR_ANTERIOR, VALOR_ATUAL)
    VALUES (nextval('VARGO.SQ_PARAMETRO_LOG'), 'VARGO_VEN.DISPONIBILIDADE_SETOR',
            CAST(NEW.ID_DISPONIBILIDADE_SETOR AS TEXT), vargo_sysdate(), 'QUANTIDADE_INICIAL',
            current_db_user(), CAST(OLD.QUANTIDADE_INICIAL AS TEXT),
            CAST(NEW.QUANTIDADE_INICIAL AS TEXT));
END;

-- After VARGO.SET_NLS_PARAMETERS, a date handed over as day/month/year text is stored as a date.
CREATE TEMP TRIGGER CLAUSULA_IN_DATA
AFTER INSERT ON clausula_in_data
WHEN vargo_nls_dmy() = 1 AND NEW.DATA LIKE '__/__/____%'
BEGIN
    UPDATE clausula_in_data
       SET DATA = substr(DATA, 7, 4) || '-' || substr(DATA, 4, 2) || '-' || substr(DATA, 1, 2)
                  || substr(DATA, 11)
     WHERE rowid = NEW.rowid;
END;
