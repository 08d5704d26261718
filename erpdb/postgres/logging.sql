-- Change logging of the quota rows, done by the database. A change of QUANTIDADE or PESO of a
-- product row, or of QUANTIDADE_INICIAL of a region or sector row, writes one VARGO.PARAMETRO_LOG
-- row per changed field; every operation on a product row writes a CORVANTA$AUD.LOG_AUDITORIA
-- row whose VALORES1 lists the fields as "#field: old»new".

-- A logged number as text: 10, 10.5 (no trailing zeros).
CREATE FUNCTION vargo.valor_log(p_valor numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT trim_scale(p_valor)::text
$$;

-- One field of VALORES1; empty when an update left the field as it was.
CREATE FUNCTION corvanta$aud.campo_auditado(p_operacao text, p_campo text, p_antigo numeric,
                                            p_novo numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
        WHEN p_operacao = 'U' AND p_antigo IS NOT DISTINCT FROM p_novo THEN ''
        WHEN p_operacao = 'I' AND p_novo IS NULL THEN ''
        WHEN p_operacao = 'D' AND p_antigo IS NULL THEN ''
        ELSE '#' || p_campo || ': ' || COALESCE(vargo.valor_log(p_antigo), '') || '»'
             || COALESCE(vargo.valor_log(p_novo), '')
    END
$$;

-- PL/pgSQL: the triggers call it for every update, mostly for a field left as it was; its
-- insert is planned once per session, not on every call.
CREATE FUNCTION vargo.grava_parametro_log(p_tabela text, p_chave numeric, p_campo text,
                                          p_antigo numeric, p_novo numeric) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    IF p_antigo IS DISTINCT FROM p_novo THEN
        INSERT INTO vargo.parametro_log
               (id_parametro_log, nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario,
                valor_anterior, valor_atual)
        VALUES (nextval('vargo.sq_parametro_log'), p_tabela, vargo.valor_log(p_chave),
                vargo.sysdate(), p_campo, session_user, vargo.valor_log(p_antigo),
                vargo.valor_log(p_novo));
    END IF;
END
$$;

CREATE FUNCTION vargo_ven.log_disponibilidade_produto() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_operacao text := left(TG_OP, 1);
    v_nova vargo_ven.disponibilidade_produto;
    v_antiga vargo_ven.disponibilidade_produto;
    v_valores text;
BEGIN
    IF TG_OP = 'UPDATE' THEN
        PERFORM vargo.grava_parametro_log('VARGO_VEN.DISPONIBILIDADE_PRODUTO',
            NEW.id_disponibilidade_produto, 'QUANTIDADE', OLD.quantidade, NEW.quantidade);
        PERFORM vargo.grava_parametro_log('VARGO_VEN.DISPONIBILIDADE_PRODUTO',
            NEW.id_disponibilidade_produto, 'PESO', OLD.peso, NEW.peso);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        v_nova := NEW;
    END IF;
    IF TG_OP <> 'INSERT' THEN
        v_antiga := OLD;
    END IF;
    v_valores := corvanta$aud.campo_auditado(v_operacao, 'quantidade', v_antiga.quantidade, v_nova.quantidade)
        || corvanta$aud.campo_auditado(v_operacao, 'peso', v_antiga.peso, v_nova.peso)
        || corvanta$aud.campo_auditado(v_operacao, 'quantidade_venda', v_antiga.quantidade_venda, v_nova.quantidade_venda)
        || corvanta$aud.campo_auditado(v_operacao, 'peso_venda', v_antiga.peso_venda, v_nova.peso_venda)
        || corvanta$aud.campo_auditado(v_operacao, 'quantidade_campanha', v_antiga.quantidade_campanha, v_nova.quantidade_campanha)
        || corvanta$aud.campo_auditado(v_operacao, 'peso_campanha', v_antiga.peso_campanha, v_nova.peso_campanha);
    IF v_valores <> '' THEN
        INSERT INTO corvanta$aud.log_auditoria
               (id_log_auditoria, dono, tabela, chave, data, usuario, operacao, valores1)
        VALUES (nextval('corvanta$aud.sq_log_auditoria'), 'VARGO_VEN', 'DISPONIBILIDADE_PRODUTO',
                COALESCE(v_nova.id_disponibilidade_produto, v_antiga.id_disponibilidade_produto), vargo.sysdate(), session_user, v_operacao,
                v_valores);
    END IF;
    RETURN NULL;
END
$$;

CREATE TRIGGER log_disponibilidade_produto
    AFTER INSERT OR UPDATE OR DELETE ON vargo_ven.disponibilidade_produto
    FOR EACH ROW EXECUTE FUNCTION vargo_ven.log_disponibilidade_produto();

CREATE FUNCTION vargo_ven.log_disponibilidade_regiao() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM vargo.grava_parametro_log('VARGO_VEN.DISPONIBILIDADE_REGIAO',
        NEW.id_disponibilidade_regiao, 'QUANTIDADE_INICIAL', OLD.quantidade_inicial,
        NEW.quantidade_inicial);
    RETURN NULL;
END
$$;

CREATE TRIGGER log_disponibilidade_regiao
    AFTER UPDATE OF quantidade_inicial ON vargo_ven.disponibilidade_regiao
    FOR EACH ROW EXECUTE FUNCTION vargo_ven.log_disponibilidade_regiao();

CREATE FUNCTION vargo_ven.log_disponibilidade_setor() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM vargo.grava_parametro_log('VARGO_VEN.DISPONIBILIDADE_SETOR',
        NEW.id_disponibilidade_setor, 'QUANTIDADE_INICIAL', OLD.quantidade_inicial,
        NEW.quantidade_inicial);
    RETURN NULL;
END
$$;

CREATE TRIGGER log_disponibilidade_setor
    AFTER UPDATE OF quantidade_inicial ON vargo_ven.disponibilidade_setor
    FOR EACH ROW EXECUTE FUNCTION vargo_ven.log_disponibilidade_setor();

-- Rights of the role the ERP's programs enable. The change logs are only read: the triggers,
-- running with their owner's rights, are the only writers.
GRANT USAGE ON SCHEMA vargo, vargo_ven, vargo_fis, vargo_fin, vargo_mat, vargo_rh, corvanta$aud
    TO vargo_user;
GRANT SELECT, INSERT, UPDATE, DELETE
    ON ALL TABLES IN SCHEMA vargo, vargo_ven, vargo_fis, vargo_fin, vargo_mat, vargo_rh
    TO vargo_user;
REVOKE INSERT, UPDATE, DELETE ON vargo.parametro_log, vargo.mensagem_erro,
    vargo.restricao_usuario, vargo.usuario_empresa FROM vargo_user;
GRANT SELECT ON ALL TABLES IN SCHEMA corvanta$aud TO vargo_user;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA vargo, vargo_ven TO vargo_user;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA vargo, vargo_ven, vargo_fis TO vargo_user;
