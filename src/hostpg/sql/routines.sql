-- The server routines the library calls, with the meanings they have on the SQLite stand-in. A
-- package's routine is a function named package_routine in the package's schema. Session state
-- (the login, the chosen company, the NLS call count) lives in the session's own settings; pending
-- inconsistencies in a temporary table, which ends with the session.

-- The login of the session as the host sees it (USER).
CREATE OR REPLACE FUNCTION talvo.usuario_sessao() RETURNS TEXT
LANGUAGE sql STABLE AS $$ SELECT current_setting('talvo.usuario', true) $$;

-- A number typed with the session's pt-BR settings: "12", "-3,25"; group separators refused.
CREATE OR REPLACE FUNCTION talvo.sessao_numero(p_texto TEXT) RETURNS NUMERIC
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    m TEXT[];
BEGIN
    IF p_texto IS NULL THEN
        RETURN NULL;
    END IF;
    m := regexp_match(btrim(p_texto), '^([+-]?)(\d*)(?:,(\d+))?$');
    IF m IS NULL OR (m[2] = '' AND m[3] IS NULL) THEN
        RAISE EXCEPTION 'ORA-01722: número inválido: ''%''', left(p_texto, 40);
    END IF;
    RETURN (m[1] || CASE WHEN m[2] = '' THEN '0' ELSE m[2] END || '.' || coalesce(m[3], '0'))::NUMERIC;
END $$;

CREATE OR REPLACE FUNCTION talvo.pkg_talvo_get_empresa() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('talvo.empresa', true), '')::NUMERIC $$;

CREATE OR REPLACE FUNCTION talvo.pkg_talvo_set_empresa(p_empresa NUMERIC) RETURNS VOID
LANGUAGE sql AS $$ SELECT set_config('talvo.empresa', coalesce(p_empresa::TEXT, ''), false); $$;

-- A company typed as text is read as the session reads numbers.
CREATE OR REPLACE FUNCTION talvo.pkg_talvo_set_empresa(p_empresa TEXT) RETURNS VOID
LANGUAGE sql AS $$ SELECT talvo.pkg_talvo_set_empresa(talvo.sessao_numero(p_empresa)); $$;

CREATE OR REPLACE FUNCTION talvo.set_nls_parameters() RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    PERFORM set_config('talvo.nls_chamadas',
                       (coalesce(nullif(current_setting('talvo.nls_chamadas', true), ''), '0')::INTEGER + 1)::TEXT, false);
END $$;

-- Whether the password is the role's, read with the owner's rights: the hashes stay unreadable to
-- the role itself.
CREATE OR REPLACE FUNCTION talvo.confere_senha_papel(p_papel TEXT, p_senha TEXT) RETURNS BOOLEAN
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $$
    SELECT EXISTS (SELECT 1 FROM talvo.credencial
                    WHERE tipo = 'R' AND nome = p_papel AND hash = public.crypt(coalesce(p_senha, ''), hash))
$$;

-- Enables a password-protected role for the session. The password arrives as a bound parameter
-- and is compared with its stored hash; a wrong one names the role, never the password.
CREATE OR REPLACE FUNCTION talvo.set_role(p_papel TEXT, p_senha TEXT) RETURNS VOID
LANGUAGE plpgsql AS $$
DECLARE
    papel TEXT := upper(btrim(p_papel));
BEGIN
    IF NOT talvo.confere_senha_papel(papel, p_senha) THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a atribuição ''%''', papel;
    END IF;
    PERFORM set_config('role', lower(papel), false);
END $$;

CREATE OR REPLACE FUNCTION talvo.permissao_empresa(p_empresa NUMERIC) RETURNS INTEGER
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM talvo.usuario_empresa
                              WHERE username = talvo.usuario_sessao() AND codigo_empresa = p_empresa::BIGINT)
                THEN 1 ELSE 0 END
$$;

-- Rebuilds the running totals of the materials' receipts (talvo_mat.entrada_acumulada). A change
-- to one receipt shifts the totals of every later receipt of the material, so the material's rows
-- are computed again as a whole: a few thousand rows at most, in one window pass.
CREATE OR REPLACE FUNCTION talvo_mat.recalcula_entrada_acumulada(p_materiais INTEGER[]) RETURNS VOID
LANGUAGE sql AS $$
    DELETE FROM talvo_mat.entrada_acumulada WHERE codigo_material IN (SELECT unnest(p_materiais));
    INSERT INTO talvo_mat.entrada_acumulada
        (codigo_material, data_entrada, sequencial_nota_entrada, sequencial_item, codigo_empresa,
         codigo_almoxarifado, valor_unitario, quantidade_acumulada, valor_acumulado,
         quantidade_acumulada_empresa, valor_acumulado_empresa)
    SELECT i.codigo_material, n.data_entrada, n.sequencial_nota_entrada, i.sequencial_item, n.codigo_empresa,
           i.codigo_almoxarifado, i.valor_unitario,
           sum(i.quantidade) FILTER (WHERE i.quantidade IS NOT NULL AND i.valor_unitario IS NOT NULL) OVER geral,
           sum(i.quantidade * i.valor_unitario) OVER geral,
           sum(i.quantidade) FILTER (WHERE i.quantidade IS NOT NULL AND i.valor_unitario IS NOT NULL) OVER da_empresa,
           sum(i.quantidade * i.valor_unitario) OVER da_empresa
      FROM talvo_mat.item_entrada i
      JOIN talvo_mat.nota_entrada n ON n.sequencial_nota_entrada = i.sequencial_nota_entrada
     WHERE i.codigo_material IN (SELECT unnest(p_materiais)) AND n.data_entrada IS NOT NULL
    WINDOW geral AS (PARTITION BY i.codigo_material
                     ORDER BY n.data_entrada, n.sequencial_nota_entrada, i.sequencial_item ROWS UNBOUNDED PRECEDING),
           da_empresa AS (PARTITION BY i.codigo_material, n.codigo_empresa
                          ORDER BY n.data_entrada, n.sequencial_nota_entrada, i.sequencial_item ROWS UNBOUNDED PRECEDING);
$$;

-- Statement triggers with the changed rows as transition tables: a bulk load (COPY) rebuilds each
-- material once, after the whole statement.
CREATE OR REPLACE FUNCTION talvo_mat.entrada_acumulada_item() RETURNS TRIGGER
LANGUAGE plpgsql AS $$
DECLARE
    materiais INTEGER[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT codigo_material) INTO materiais FROM novos;
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT codigo_material) INTO materiais FROM antigos;
    ELSE
        SELECT array_agg(DISTINCT codigo_material) INTO materiais
          FROM (SELECT codigo_material FROM antigos UNION SELECT codigo_material FROM novos) m;
    END IF;
    IF materiais IS NOT NULL THEN
        PERFORM talvo_mat.recalcula_entrada_acumulada(materiais);
    END IF;
    RETURN NULL;
END $$;

-- A note's date or company (or the note itself) changes every receipt of its items.
CREATE OR REPLACE FUNCTION talvo_mat.entrada_acumulada_nota() RETURNS TRIGGER
LANGUAGE plpgsql AS $$
DECLARE
    materiais INTEGER[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT i.codigo_material) INTO materiais FROM talvo_mat.item_entrada i
         WHERE i.sequencial_nota_entrada IN (SELECT sequencial_nota_entrada FROM novos);
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT i.codigo_material) INTO materiais FROM talvo_mat.item_entrada i
         WHERE i.sequencial_nota_entrada IN (SELECT sequencial_nota_entrada FROM antigos);
    ELSE
        SELECT array_agg(DISTINCT i.codigo_material) INTO materiais FROM talvo_mat.item_entrada i
         WHERE i.sequencial_nota_entrada IN (SELECT sequencial_nota_entrada FROM antigos
                                             UNION SELECT sequencial_nota_entrada FROM novos);
    END IF;
    IF materiais IS NOT NULL THEN
        PERFORM talvo_mat.recalcula_entrada_acumulada(materiais);
    END IF;
    RETURN NULL;
END $$;

-- TRUNCATE fires no DELETE trigger: emptying either table empties the totals.
CREATE OR REPLACE FUNCTION talvo_mat.entrada_acumulada_esvazia() RETURNS TRIGGER
LANGUAGE plpgsql AS $$
BEGIN
    TRUNCATE talvo_mat.entrada_acumulada;
    RETURN NULL;
END $$;

DO $$
DECLARE
    tabela TEXT;
    funcao TEXT;
BEGIN
    FOREACH tabela IN ARRAY ARRAY['item_entrada', 'nota_entrada'] LOOP
        funcao := 'talvo_mat.entrada_acumulada_' || CASE tabela WHEN 'item_entrada' THEN 'item' ELSE 'nota' END;
        EXECUTE format('CREATE OR REPLACE TRIGGER %1$s_acumulada_insere AFTER INSERT ON talvo_mat.%1$s'
                       ' REFERENCING NEW TABLE AS novos FOR EACH STATEMENT EXECUTE FUNCTION %2$s()', tabela, funcao);
        EXECUTE format('CREATE OR REPLACE TRIGGER %1$s_acumulada_altera AFTER UPDATE ON talvo_mat.%1$s'
                       ' REFERENCING OLD TABLE AS antigos NEW TABLE AS novos FOR EACH STATEMENT EXECUTE FUNCTION %2$s()',
                       tabela, funcao);
        EXECUTE format('CREATE OR REPLACE TRIGGER %1$s_acumulada_exclui AFTER DELETE ON talvo_mat.%1$s'
                       ' REFERENCING OLD TABLE AS antigos FOR EACH STATEMENT EXECUTE FUNCTION %2$s()', tabela, funcao);
        EXECUTE format('CREATE OR REPLACE TRIGGER %1$s_acumulada_esvazia AFTER TRUNCATE ON talvo_mat.%1$s'
                       ' FOR EACH STATEMENT EXECUTE FUNCTION talvo_mat.entrada_acumulada_esvazia()', tabela);
    END LOOP;
    -- A database whose receipts predate the totals gets them once.
    IF NOT EXISTS (SELECT 1 FROM talvo_mat.entrada_acumulada) THEN
        PERFORM talvo_mat.recalcula_entrada_acumulada(ARRAY(SELECT DISTINCT codigo_material FROM talvo_mat.item_entrada));
    END IF;
END $$;

-- Unit value of the material's receipt item whose note has the latest entry date up to the date
-- (ties: the latest note, then the latest item); company and warehouse restrict when not 0. Read
-- backwards from the date on the running totals' key; codes arrive as NUMERIC and are compared as
-- integers, so that the integer keys' indexes serve.
CREATE OR REPLACE FUNCTION talvo_mat.f_valor_ultima_entrada(p_material NUMERIC, p_data TIMESTAMP,
                                                            p_empresa NUMERIC DEFAULT 0,
                                                            p_almoxarifado NUMERIC DEFAULT 0,
                                                            p_tipo TEXT DEFAULT NULL) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
    SELECT a.valor_unitario
      FROM talvo_mat.entrada_acumulada a
     WHERE a.codigo_material = p_material::BIGINT AND a.data_entrada <= p_data
       AND (p_empresa = 0 OR a.codigo_empresa = p_empresa::BIGINT)
       AND (p_almoxarifado = 0 OR a.codigo_almoxarifado = p_almoxarifado::BIGINT)
     ORDER BY a.data_entrada DESC, a.sequencial_nota_entrada DESC, a.sequencial_item DESC
     LIMIT 1
$$;

-- Quantity-weighted average unit value of the material's receipts up to the date, in the company
-- (0 = any); receipts without quantity or price weigh nothing. The running totals of the last
-- receipt at or before the date hold both sums.
CREATE OR REPLACE FUNCTION talvo_mat.custo_medio(p_material NUMERIC, p_data TIMESTAMP, p_empresa NUMERIC)
RETURNS NUMERIC
LANGUAGE plpgsql STABLE AS $$
DECLARE
    resultado NUMERIC;
BEGIN
    IF p_empresa = 0 THEN
        SELECT a.valor_acumulado / nullif(a.quantidade_acumulada, 0) INTO resultado
          FROM talvo_mat.entrada_acumulada a
         WHERE a.codigo_material = p_material::BIGINT AND a.data_entrada <= p_data
         ORDER BY a.data_entrada DESC, a.sequencial_nota_entrada DESC, a.sequencial_item DESC
         LIMIT 1;
    ELSE
        SELECT a.valor_acumulado_empresa / nullif(a.quantidade_acumulada_empresa, 0) INTO resultado
          FROM talvo_mat.entrada_acumulada a
         WHERE a.codigo_material = p_material::BIGINT AND a.codigo_empresa = p_empresa::BIGINT
           AND a.data_entrada <= p_data
         ORDER BY a.data_entrada DESC, a.sequencial_nota_entrada DESC, a.sequencial_item DESC
         LIMIT 1;
    END IF;
    RETURN resultado;
END $$;

-- Turns a failure message into the text shown to the user: the registered text of its server error
-- code, or of the server's own wording of the failure; an application error (ORA-20000 to
-- ORA-20999) shows its own text after the code; any other message comes back unchanged.
CREATE OR REPLACE FUNCTION talvo.pkg_erro_mensagem_erro(p_mensagem TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE AS $$
DECLARE
    codigo TEXT[];
    texto TEXT;
    trecho_achado TEXT;
    aparado TEXT := btrim(p_mensagem, E' \t\r\n');
    proprio TEXT;
BEGIN
    IF p_mensagem IS NULL THEN
        RETURN NULL;
    END IF;
    codigo := regexp_match(p_mensagem, '(ORA-(\d{5})):');
    IF codigo IS NULL THEN
        SELECT trecho, mensagem INTO trecho_achado, texto
          FROM talvo.mensagem_erro_texto
         WHERE aparado = trecho OR substr(aparado, 1, length(trecho) + 1) = trecho || ':'
         ORDER BY length(trecho) DESC LIMIT 1;
        IF texto IS NULL THEN
            RETURN p_mensagem;
        END IF;
        RETURN replace(texto, '%1', btrim(substr(aparado, length(trecho_achado) + 2)));
    END IF;
    SELECT mensagem INTO texto FROM talvo.mensagem_erro WHERE codigo_erro = codigo[1];
    IF texto IS NOT NULL THEN
        RETURN texto;
    END IF;
    IF codigo[2]::INTEGER BETWEEN 20000 AND 20999 THEN
        -- Only the raised text: the call stack lines that follow it mean nothing to the user.
        proprio := substr(p_mensagem, strpos(p_mensagem, codigo[1]) + length(codigo[1]) + 1);
        proprio := regexp_replace(proprio, '\n?ORA-\d{5}.*$', '');
        RETURN btrim(proprio, E' \t\r\n');
    END IF;
    RETURN p_mensagem;
END $$;

-- The same for a failure of this server, which also gives its SQLSTATE: a registered code or
-- wording first (an application error keeps its own text), then the text of the SQLSTATE or of its
-- class, and for any other failure a Portuguese sentence that still names the server's message.
CREATE OR REPLACE FUNCTION talvo.pkg_erro_mensagem_erro(p_mensagem TEXT, p_sqlstate TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE AS $$
DECLARE
    traduzido TEXT := talvo.pkg_erro_mensagem_erro(p_mensagem);
    texto TEXT;
BEGIN
    IF p_mensagem IS NULL OR traduzido IS DISTINCT FROM p_mensagem OR coalesce(p_sqlstate, '') = '' THEN
        RETURN traduzido;
    END IF;
    SELECT mensagem INTO texto FROM talvo.mensagem_erro_sqlstate
     WHERE sqlstate IN (p_sqlstate, substr(p_sqlstate, 1, 2) || '000')
     ORDER BY sqlstate = p_sqlstate DESC LIMIT 1;
    IF texto IS NOT NULL THEN
        RETURN texto;
    END IF;
    RETURN 'O servidor de banco de dados recusou a operação: ' || btrim(p_mensagem, E' \t\r\n');
END $$;

-- The inconsistency package: the server's accounting check registers what it found; recording
-- copies the session's pending list where the viewer reads it; clearing empties the pending list.
CREATE OR REPLACE FUNCTION talvo_fis.inconsistencias_pendentes_prepara() RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
    CREATE TEMP TABLE IF NOT EXISTS inconsistencia_pendente (
        ordem SERIAL, codigo_empresa INTEGER, data TIMESTAMP(0), chave TEXT, especie TEXT, documento TEXT,
        descricao_erro TEXT);
END $$;

CREATE OR REPLACE FUNCTION talvo_fis.pkg_inconsistencia_contabil_registra_inconsistencia(
    p_empresa NUMERIC, p_data TIMESTAMP, p_chave TEXT, p_especie TEXT, p_documento TEXT, p_descricao TEXT)
RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM talvo_fis.inconsistencias_pendentes_prepara();
    INSERT INTO pg_temp.inconsistencia_pendente (codigo_empresa, data, chave, especie, documento, descricao_erro)
    VALUES (p_empresa, p_data, p_chave, p_especie, p_documento, p_descricao);
END $$;

-- The cost object whose staging the on-line accounting refused in this session, 0 when none. Kept in
-- a session sequence, whose value survives the failed statement's rollback.
CREATE OR REPLACE FUNCTION talvo_fis.objeto_recusado() RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
    valor BIGINT;
BEGIN
    IF to_regclass('pg_temp.ctb_objeto_pendente') IS NULL THEN
        RETURN 0;
    END IF;
    SELECT CASE WHEN is_called THEN last_value ELSE 0 END INTO valor FROM pg_temp.ctb_objeto_pendente;
    RETURN valor;
END $$;

CREATE OR REPLACE FUNCTION talvo_fis.pkg_inconsistencia_contabil_grava_inconsistencia() RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM talvo_fis.inconsistencias_pendentes_prepara();
    INSERT INTO talvo_fis.inconsistencia_contabilizacao_sessao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM talvo_fis.contabilizacao_pendente
     WHERE codigo_objeto_custo = talvo_fis.objeto_recusado()
     ORDER BY ordem;
    INSERT INTO talvo_fis.inconsistencia_contabilizacao_sessao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM pg_temp.inconsistencia_pendente ORDER BY ordem;
END $$;

CREATE OR REPLACE FUNCTION talvo_fis.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM talvo_fis.inconsistencias_pendentes_prepara();
    DELETE FROM pg_temp.inconsistencia_pendente;
    IF to_regclass('pg_temp.ctb_objeto_pendente') IS NOT NULL THEN
        PERFORM setval('pg_temp.ctb_objeto_pendente', 0, false);
    END IF;
END $$;

-- The on-line accounting check: staging a cost object with entries not yet accounted fails.
CREATE OR REPLACE FUNCTION talvo.clausula_in_contabilizacao_online() RETURNS TRIGGER
LANGUAGE plpgsql AS $$
DECLARE
    descricao TEXT;
BEGIN
    IF NEW.chave = 1 AND EXISTS (SELECT 1 FROM talvo_fis.contabilizacao_pendente
                                  WHERE codigo_objeto_custo = NEW.numero) THEN
        IF to_regclass('pg_temp.ctb_objeto_pendente') IS NOT NULL THEN
            PERFORM setval('pg_temp.ctb_objeto_pendente', NEW.numero::BIGINT, true);
        END IF;
        SELECT o.descricao INTO descricao FROM talvo_ger.objeto_custo o WHERE o.codigo_objeto_custo = NEW.numero;
        RAISE EXCEPTION 'ORA-20310: CTB_ONLINE - Contabilização on-line: há lançamentos pendentes do objeto de custo % - %.',
            NEW.numero, descricao;
    END IF;
    RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS clausula_in_contabilizacao_online ON talvo.clausula_in_sessao;
CREATE TRIGGER clausula_in_contabilizacao_online AFTER INSERT ON talvo.clausula_in_sessao
    FOR EACH ROW EXECUTE FUNCTION talvo.clausula_in_contabilizacao_online();

-- Oracle built-ins the library's texts use, for every schema (public). UPPER and LOWER need
-- nothing: the server changes accented letters in a UTF-8 database.
CREATE OR REPLACE FUNCTION public.nvl(a ANYCOMPATIBLE, b ANYCOMPATIBLE) RETURNS ANYCOMPATIBLE
LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(a, b) $$;

CREATE OR REPLACE FUNCTION public.trunc(d TIMESTAMP) RETURNS TIMESTAMP
LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d) $$;

-- TRUNC(d, 'MM'): the first of the month; any other unit as TRUNC(d).
CREATE OR REPLACE FUNCTION public.trunc(d TIMESTAMP, unidade TEXT) RETURNS TIMESTAMP
LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc(CASE WHEN upper(unidade) = 'MM' THEN 'month' ELSE 'day' END, d) $$;

CREATE OR REPLACE FUNCTION public.to_number(t TEXT) RETURNS NUMERIC
LANGUAGE sql IMMUTABLE AS $$ SELECT talvo.sessao_numero(t) $$;

CREATE OR REPLACE FUNCTION public.to_number(n NUMERIC) RETURNS NUMERIC
LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;

CREATE OR REPLACE FUNCTION public.round(v DOUBLE PRECISION, casas INTEGER) RETURNS DOUBLE PRECISION
LANGUAGE sql IMMUTABLE AS $$ SELECT round(v::NUMERIC, casas)::DOUBLE PRECISION $$;

-- printf as SQLite has it, for the one form the texts use: an integer, optionally zero-padded.
CREATE OR REPLACE FUNCTION public.printf(formato TEXT, v NUMERIC) RETURNS TEXT
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    m TEXT[] := regexp_match(formato, '%(0?)(\d*)d');
    numero TEXT := trunc(v)::BIGINT::TEXT;
BEGIN
    IF m IS NULL OR v IS NULL THEN
        RETURN formato;
    END IF;
    IF m[1] = '0' AND m[2] <> '' AND length(numero) < m[2]::INTEGER THEN
        numero := lpad(numero, m[2]::INTEGER, '0');
    END IF;
    RETURN regexp_replace(formato, '%0?\d*d', numero);
END $$;
