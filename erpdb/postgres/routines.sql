-- Routines of the ERP database. A package routine SCHEMA.PACKAGE.ROUTINE is the function
-- schema.package_routine. Session state (current company, clock offset) lives in custom
-- settings of the connection, so it is private to it.

-- Server clock: local date and time to the second, shifted by the connection's offset.
CREATE FUNCTION vargo.sysdate() RETURNS timestamp(0) without time zone
LANGUAGE sql VOLATILE AS $$
    SELECT date_trunc('second', clock_timestamp()::timestamp
           + make_interval(secs => COALESCE(NULLIF(current_setting('vargo.clock_offset_seconds', true), ''), '0')::double precision))::timestamp(0)
$$;

CREATE FUNCTION vargo.set_clock_offset(p_seconds numeric) RETURNS void
LANGUAGE sql VOLATILE AS $$
    SELECT set_config('vargo.clock_offset_seconds', COALESCE(p_seconds, 0)::text, false);
    SELECT NULL::void;
$$;

-- Dates typed as day/month/year and ISO dates are both read; numbers use a decimal point.
CREATE FUNCTION vargo.set_nls_parameters() RETURNS void
LANGUAGE sql VOLATILE AS $$
    SELECT set_config('datestyle', 'ISO, DMY', false);
    SELECT NULL::void;
$$;

CREATE FUNCTION vargo.pkg_vargo_set_empresa(p_empresa numeric) RETURNS void
LANGUAGE sql VOLATILE AS $$
    SELECT set_config('vargo.empresa', COALESCE(p_empresa::text, ''), false);
    SELECT NULL::void;
$$;

CREATE FUNCTION vargo.pkg_vargo_get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT NULLIF(current_setting('vargo.empresa', true), '')::numeric
$$;

CREATE FUNCTION vargo.pkg_vargo_get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT no_insert FROM vargo.restricao_usuario WHERE usuario = session_user::text
$$;

CREATE FUNCTION vargo.pkg_vargo_get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT no_update FROM vargo.restricao_usuario WHERE usuario = session_user::text
$$;

CREATE FUNCTION vargo.pkg_vargo_get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT no_delete FROM vargo.restricao_usuario WHERE usuario = session_user::text
$$;

CREATE FUNCTION vargo.permissao_empresa(p_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM vargo.usuario_empresa ue
                              WHERE ue.usuario = session_user::text
                                AND ue.codigo_empresa = p_empresa)
                THEN 1 ELSE 0 END::numeric
$$;

-- The text to show for a raw error message; an unknown message is shown as it came.
CREATE FUNCTION vargo.pkg_erro_mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_mensagem IS NULL THEN NULL
                ELSE COALESCE((SELECT m.mensagem FROM vargo.mensagem_erro m
                                WHERE lower(p_mensagem) LIKE lower(m.padrao)
                                ORDER BY m.sequencia LIMIT 1),
                              'Ocorreu um erro no banco de dados:' || chr(10) || p_mensagem)
           END
$$;

-- Online accounting. CONTABILIZA posts the pending entries of the session's company (every
-- company when none is set) and fails with a CTB_ONLINE error, posting nothing, while any of
-- them does not balance. grava_inconsistencia records those entries as inconsistencies;
-- zera_inconsistencia removes the recorded inconsistencies of the session's company.
CREATE FUNCTION vargo_fis.pkg_inconsistencia_contabil_contabiliza() RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_empresa numeric := vargo.pkg_vargo_get_empresa();
    v_inconsistentes numeric;
    v_lancados numeric;
BEGIN
    SELECT count(*) INTO v_inconsistentes FROM vargo_fis.lancamento_contabil l
     WHERE l.contabilizado = 0 AND l.valor_debito <> l.valor_credito
       AND (v_empresa IS NULL OR l.codigo_empresa = v_empresa);
    IF v_inconsistentes > 0 THEN
        RAISE EXCEPTION 'CTB_ONLINE - A contabilização encontrou % lançamento(s) inconsistente(s).',
            v_inconsistentes;
    END IF;
    UPDATE vargo_fis.lancamento_contabil l SET contabilizado = 1
     WHERE l.contabilizado = 0 AND (v_empresa IS NULL OR l.codigo_empresa = v_empresa);
    GET DIAGNOSTICS v_lancados = ROW_COUNT;
    RETURN v_lancados;
END
$$;

CREATE FUNCTION vargo_fis.pkg_inconsistencia_contabil_grava_inconsistencia() RETURNS void
LANGUAGE sql VOLATILE AS $$
    DELETE FROM vargo_fis.inconsistencia_contabilizacao i
     WHERE i.chave IN (SELECT l.chave FROM vargo_fis.lancamento_contabil l
                        WHERE l.contabilizado = 0 AND l.valor_debito <> l.valor_credito
                          AND (vargo.pkg_vargo_get_empresa() IS NULL
                               OR l.codigo_empresa = vargo.pkg_vargo_get_empresa()));
    INSERT INTO vargo_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT l.codigo_empresa, l.data, l.chave, l.especie, l.documento,
           'Lançamento sem equilíbrio: débito ' || trim_scale(l.valor_debito)::text
           || ', crédito ' || trim_scale(l.valor_credito)::text
           || COALESCE('. ' || l.historico, '')
      FROM vargo_fis.lancamento_contabil l
     WHERE l.contabilizado = 0 AND l.valor_debito <> l.valor_credito
       AND (vargo.pkg_vargo_get_empresa() IS NULL
            OR l.codigo_empresa = vargo.pkg_vargo_get_empresa())
     ORDER BY l.data, l.chave;
    SELECT NULL::void;
$$;

CREATE FUNCTION vargo_fis.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS void
LANGUAGE sql VOLATILE AS $$
    DELETE FROM vargo_fis.inconsistencia_contabilizacao i
     WHERE vargo.pkg_vargo_get_empresa() IS NULL
        OR i.codigo_empresa = vargo.pkg_vargo_get_empresa();
    SELECT NULL::void;
$$;

-- Order book. The quantity of a product for a company and delivery date is the sum of the
-- items of the orders that are not cancelled (open or invoiced), restricted to one region
-- or to the regions of one sector when given (0 or null: no restriction).
-- PL/pgSQL keeps the plans between calls, and one query per kind of restriction (no "x = 0 OR"
-- conditions) keeps even the plan made for any arguments starting from the product's few
-- items. Every order's region exists (foreign key), so the regions are only read for a sector.
CREATE FUNCTION vargo_ven.pkg_disponibilidade_produto_estoque_disp_pedidos_carteira(
    p_empresa numeric, p_data timestamp, p_produto numeric, p_regiao numeric, p_setor numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_quantidade numeric;
BEGIN
    IF COALESCE(p_setor, 0) <> 0 AND COALESCE(p_regiao, 0) <> 0 THEN
        SELECT COALESCE(sum(i.quantidade), 0) INTO v_quantidade
          FROM vargo_ven.pedido_item i
          JOIN vargo_ven.pedido p ON p.numero_pedido = i.numero_pedido
          JOIN vargo_fin.regiao_venda r ON r.sequencial_regiao_venda = p.sequencial_regiao_venda
         WHERE i.sequencial_produto = p_produto
           AND p.codigo_empresa = p_empresa
           AND p.data_entrega = CAST(p_data AS date)
           AND p.situacao <> 'C'
           AND p.sequencial_regiao_venda = p_regiao
           AND r.sequencial_setor_venda = p_setor;
    ELSIF COALESCE(p_setor, 0) <> 0 THEN
        SELECT COALESCE(sum(i.quantidade), 0) INTO v_quantidade
          FROM vargo_ven.pedido_item i
          JOIN vargo_ven.pedido p ON p.numero_pedido = i.numero_pedido
          JOIN vargo_fin.regiao_venda r ON r.sequencial_regiao_venda = p.sequencial_regiao_venda
         WHERE i.sequencial_produto = p_produto
           AND p.codigo_empresa = p_empresa
           AND p.data_entrega = CAST(p_data AS date)
           AND p.situacao <> 'C'
           AND r.sequencial_setor_venda = p_setor;
    ELSIF COALESCE(p_regiao, 0) <> 0 THEN
        SELECT COALESCE(sum(i.quantidade), 0) INTO v_quantidade
          FROM vargo_ven.pedido_item i
          JOIN vargo_ven.pedido p ON p.numero_pedido = i.numero_pedido
         WHERE i.sequencial_produto = p_produto
           AND p.codigo_empresa = p_empresa
           AND p.data_entrega = CAST(p_data AS date)
           AND p.situacao <> 'C'
           AND p.sequencial_regiao_venda = p_regiao;
    ELSE
        SELECT COALESCE(sum(i.quantidade), 0) INTO v_quantidade
          FROM vargo_ven.pedido_item i
          JOIN vargo_ven.pedido p ON p.numero_pedido = i.numero_pedido
         WHERE i.sequencial_produto = p_produto
           AND p.codigo_empresa = p_empresa
           AND p.data_entrega = CAST(p_data AS date)
           AND p.situacao <> 'C';
    END IF;
    RETURN v_quantidade;
END
$$;

-- Sold quantity and weight (quantity times net weight) of one product row of a quota. The
-- quantity is worked out once, before the update.
CREATE FUNCTION vargo_ven.pkg_disponibilidade_produto_set_vendido_pedidos_produto(
    p_empresa numeric, p_data timestamp, p_produto numeric, p_regiao numeric, p_setor numeric,
    p_disponibilidade numeric)
RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_quantidade numeric := vargo_ven.pkg_disponibilidade_produto_estoque_disp_pedidos_carteira(
        p_empresa, p_data, p_produto, p_regiao, p_setor);
    v_peso_liquido numeric := COALESCE((SELECT pr.peso_liquido FROM vargo_ven.produto pr
                                         WHERE pr.sequencial_produto = p_produto), 0);
BEGIN
    -- a row whose sold amounts stand as they are is not written (nor logged)
    UPDATE vargo_ven.disponibilidade_produto dp
       SET quantidade_venda = v_quantidade,
           peso_venda = round(v_quantidade * v_peso_liquido, 3)
     WHERE dp.id_disponibilidade_venda = p_disponibilidade
       AND dp.sequencial_produto = p_produto
       AND (dp.quantidade_venda IS DISTINCT FROM v_quantidade
            OR dp.peso_venda IS DISTINCT FROM round(v_quantidade * v_peso_liquido, 3));
END
$$;

-- Brings a whole quota up to date with the order book: quota products sold on the date that
-- have no row yet get one with quota 0; every product row gets its sold quantity and weight,
-- every region and sector row its sold quantity.
CREATE FUNCTION vargo_ven.pkg_disponibilidade_produto_set_vendido_pedidos_carteira(
    p_empresa numeric, p_data timestamp, p_disponibilidade numeric)
RETURNS void
LANGUAGE sql VOLATILE AS $$
    INSERT INTO vargo_ven.disponibilidade_produto
           (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade,
            peso, quantidade_venda, peso_venda, quantidade_campanha, peso_campanha)
    SELECT nextval('vargo_ven.sq_disponibilidade_produto'), p_disponibilidade, v.sequencial_produto,
           0, 0, v.quantidade, round(v.quantidade * v.peso_liquido, 3), 0, 0
      FROM (SELECT i.sequencial_produto, sum(i.quantidade) AS quantidade,
                   COALESCE(pr.peso_liquido, 0) AS peso_liquido
              FROM vargo_ven.pedido p
              JOIN vargo_ven.pedido_item i ON i.numero_pedido = p.numero_pedido
              JOIN vargo_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto
              JOIN vargo_mat.material mt ON mt.codigo_material = pr.codigo_material
             WHERE p.codigo_empresa = p_empresa
               AND p.data_entrega = CAST(p_data AS date)
               AND p.situacao <> 'C'
               AND mt.situacao = 'D' AND mt.tipo_material = 'P'
               AND NOT EXISTS (SELECT 1 FROM vargo_ven.disponibilidade_produto dp
                                WHERE dp.id_disponibilidade_venda = p_disponibilidade
                                  AND dp.sequencial_produto = i.sequencial_produto)
             GROUP BY i.sequencial_produto, pr.peso_liquido) v
     WHERE v.quantidade > 0
     ORDER BY v.sequencial_produto;

    UPDATE vargo_ven.disponibilidade_produto dp
       SET quantidade_venda = v.quantidade,
           peso_venda = round(v.quantidade * v.peso_liquido, 3)
      FROM (SELECT d.id_disponibilidade_produto, COALESCE(s.quantidade, 0) AS quantidade,
                   COALESCE(pr.peso_liquido, 0) AS peso_liquido
              FROM vargo_ven.disponibilidade_produto d
              JOIN vargo_ven.produto pr ON pr.sequencial_produto = d.sequencial_produto
              LEFT JOIN (SELECT i.sequencial_produto, sum(i.quantidade) AS quantidade
                           FROM vargo_ven.pedido p
                           JOIN vargo_ven.pedido_item i ON i.numero_pedido = p.numero_pedido
                          WHERE p.codigo_empresa = p_empresa
                            AND p.data_entrega = CAST(p_data AS date)
                            AND p.situacao <> 'C'
                          GROUP BY i.sequencial_produto) s
                ON s.sequencial_produto = d.sequencial_produto
             WHERE d.id_disponibilidade_venda = p_disponibilidade) v
     WHERE dp.id_disponibilidade_produto = v.id_disponibilidade_produto
       AND (dp.quantidade_venda IS DISTINCT FROM v.quantidade
            OR dp.peso_venda IS DISTINCT FROM round(v.quantidade * v.peso_liquido, 3));

    UPDATE vargo_ven.disponibilidade_regiao dr
       SET vendido = v.quantidade
      FROM (SELECT r.id_disponibilidade_regiao, COALESCE(s.quantidade, 0) AS quantidade
              FROM vargo_ven.disponibilidade_regiao r
              JOIN vargo_ven.disponibilidade_produto dp
                ON dp.id_disponibilidade_produto = r.id_disponibilidade_produto
              LEFT JOIN (SELECT i.sequencial_produto, p.sequencial_regiao_venda,
                                sum(i.quantidade) AS quantidade
                           FROM vargo_ven.pedido p
                           JOIN vargo_ven.pedido_item i ON i.numero_pedido = p.numero_pedido
                          WHERE p.codigo_empresa = p_empresa
                            AND p.data_entrega = CAST(p_data AS date)
                            AND p.situacao <> 'C'
                          GROUP BY i.sequencial_produto, p.sequencial_regiao_venda) s
                ON s.sequencial_produto = dp.sequencial_produto
               AND s.sequencial_regiao_venda = r.sequencial_regiao_venda
             WHERE dp.id_disponibilidade_venda = p_disponibilidade) v
     WHERE dr.id_disponibilidade_regiao = v.id_disponibilidade_regiao
       AND dr.vendido IS DISTINCT FROM v.quantidade;

    UPDATE vargo_ven.disponibilidade_setor ds
       SET vendido = v.quantidade
      FROM (SELECT t.id_disponibilidade_setor, COALESCE(s.quantidade, 0) AS quantidade
              FROM vargo_ven.disponibilidade_setor t
              JOIN vargo_ven.disponibilidade_produto dp
                ON dp.id_disponibilidade_produto = t.id_disponibilidade_produto
              LEFT JOIN (SELECT i.sequencial_produto, r.sequencial_setor_venda,
                                sum(i.quantidade) AS quantidade
                           FROM vargo_ven.pedido p
                           JOIN vargo_ven.pedido_item i ON i.numero_pedido = p.numero_pedido
                           JOIN vargo_fin.regiao_venda r
                             ON r.sequencial_regiao_venda = p.sequencial_regiao_venda
                          WHERE p.codigo_empresa = p_empresa
                            AND p.data_entrega = CAST(p_data AS date)
                            AND p.situacao <> 'C'
                          GROUP BY i.sequencial_produto, r.sequencial_setor_venda) s
                ON s.sequencial_produto = dp.sequencial_produto
               AND s.sequencial_setor_venda = t.sequencial_setor_venda
             WHERE dp.id_disponibilidade_venda = p_disponibilidade) v
     WHERE ds.id_disponibilidade_setor = v.id_disponibilidade_setor
       AND ds.vendido IS DISTINCT FROM v.quantidade;
    SELECT NULL::void;
$$;

-- Hand-over rows: a view over a temporary table of the connection, so that rows written by
-- one connection are neither seen nor deleted by another, and vanish when it ends.
CREATE FUNCTION vargo.vargo_session_rows()
RETURNS TABLE (name varchar, c_value varchar, n_value numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF to_regclass('pg_temp.vargo_session_data') IS NULL THEN
        RETURN;
    END IF;
    RETURN QUERY SELECT d.name, d.c_value, d.n_value FROM pg_temp.vargo_session_data d ORDER BY d.id;
END
$$;

CREATE VIEW vargo.vargo_session AS
    SELECT s.name, s.c_value, s.n_value FROM vargo.vargo_session_rows() s;

CREATE FUNCTION vargo.vargo_session_write() RETURNS trigger
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_id bigint;
BEGIN
    IF to_regclass('pg_temp.vargo_session_data') IS NULL THEN
        IF TG_OP = 'DELETE' THEN
            RETURN NULL;
        END IF;
        CREATE TEMP TABLE vargo_session_data (
            id bigserial PRIMARY KEY,
            name varchar(200),
            c_value varchar(4000),
            n_value numeric);
    END IF;
    IF TG_OP = 'INSERT' THEN
        INSERT INTO pg_temp.vargo_session_data (name, c_value, n_value)
        VALUES (NEW.name, NEW.c_value, NEW.n_value);
        RETURN NEW;
    END IF;
    -- One stored row per row of the view, also when several rows hold the same values.
    SELECT d.id INTO v_id FROM pg_temp.vargo_session_data d
     WHERE d.name IS NOT DISTINCT FROM OLD.name
       AND d.c_value IS NOT DISTINCT FROM OLD.c_value
       AND d.n_value IS NOT DISTINCT FROM OLD.n_value
     ORDER BY d.id LIMIT 1;
    IF v_id IS NULL THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'DELETE' THEN
        DELETE FROM pg_temp.vargo_session_data WHERE id = v_id;
        RETURN OLD;
    END IF;
    UPDATE pg_temp.vargo_session_data
       SET name = NEW.name, c_value = NEW.c_value, n_value = NEW.n_value
     WHERE id = v_id;
    RETURN NEW;
END
$$;

CREATE TRIGGER vargo_session_write INSTEAD OF INSERT OR UPDATE OR DELETE ON vargo.vargo_session
    FOR EACH ROW EXECUTE FUNCTION vargo.vargo_session_write();

-- Scratch lists: private to the connection and kept until it ends, like the hand-over rows, so
-- two users saving at the same moment never see each other's lists.
CREATE FUNCTION vargo.clausula_in_rows()
RETURNS TABLE (chave numeric, numero numeric, data timestamp(0) without time zone,
               caracter varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF to_regclass('pg_temp.clausula_in_data') IS NULL THEN
        RETURN;
    END IF;
    RETURN QUERY SELECT d.chave, d.numero, d.data, d.caracter FROM pg_temp.clausula_in_data d
                  ORDER BY d.id;
END
$$;

CREATE VIEW vargo.clausula_in AS
    SELECT c.chave, c.numero, c.data, c.caracter FROM vargo.clausula_in_rows() c;

CREATE FUNCTION vargo.clausula_in_write() RETURNS trigger
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_id bigint;
BEGIN
    IF to_regclass('pg_temp.clausula_in_data') IS NULL THEN
        IF TG_OP = 'DELETE' THEN
            RETURN NULL;
        END IF;
        CREATE TEMP TABLE clausula_in_data (
            id bigserial PRIMARY KEY,
            chave numeric NOT NULL,
            numero numeric,
            data timestamp(0) without time zone,
            caracter varchar(4000));
        CREATE INDEX ON pg_temp.clausula_in_data (chave, numero);
    END IF;
    IF TG_OP = 'INSERT' THEN
        INSERT INTO pg_temp.clausula_in_data (chave, numero, data, caracter)
        VALUES (NEW.chave, NEW.numero, NEW.data, NEW.caracter);
        RETURN NEW;
    END IF;
    -- the row is found through the index on (chave, numero): a search by IS NOT DISTINCT FROM
    -- alone read the whole list for every row, and emptying a list of thousands took minutes
    IF OLD.numero IS NULL THEN
        SELECT d.id INTO v_id FROM pg_temp.clausula_in_data d
         WHERE d.chave = OLD.chave AND d.numero IS NULL
           AND d.data IS NOT DISTINCT FROM OLD.data
           AND d.caracter IS NOT DISTINCT FROM OLD.caracter
         ORDER BY d.id LIMIT 1;
    ELSE
        SELECT d.id INTO v_id FROM pg_temp.clausula_in_data d
         WHERE d.chave = OLD.chave AND d.numero = OLD.numero
           AND d.data IS NOT DISTINCT FROM OLD.data
           AND d.caracter IS NOT DISTINCT FROM OLD.caracter
         ORDER BY d.id LIMIT 1;
    END IF;
    IF v_id IS NULL THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'DELETE' THEN
        DELETE FROM pg_temp.clausula_in_data WHERE id = v_id;
        RETURN OLD;
    END IF;
    UPDATE pg_temp.clausula_in_data
       SET chave = NEW.chave, numero = NEW.numero, data = NEW.data, caracter = NEW.caracter
     WHERE id = v_id;
    RETURN NEW;
END
$$;

CREATE TRIGGER clausula_in_write INSTEAD OF INSERT OR UPDATE OR DELETE ON vargo.clausula_in
    FOR EACH ROW EXECUTE FUNCTION vargo.clausula_in_write();

-- INSTR(text, search) as SQLite and the ERP's statements know it: the position of the first
-- occurrence, counting from 1, or 0.
CREATE FUNCTION public.instr(p_text text, p_search text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
    SELECT strpos(p_text, p_search)
$$;
