-- The host's six schemas on PostgreSQL, with the tables and views the library reads. Codes are
-- integers, quantities and values NUMERIC, dates TIMESTAMP(0). Safe to run again: missing objects
-- are added, data is kept.

CREATE EXTENSION IF NOT EXISTS pgcrypto SCHEMA public;

CREATE SCHEMA IF NOT EXISTS talvo;
CREATE SCHEMA IF NOT EXISTS talvo_fis;
CREATE SCHEMA IF NOT EXISTS talvo_ger;
CREATE SCHEMA IF NOT EXISTS talvo_mat;
CREATE SCHEMA IF NOT EXISTS talvo_rh;
CREATE SCHEMA IF NOT EXISTS talvo_ven;

-- The server's linguistic order for its Brazilian users (letters, then accents, then case), named
-- as the SQL the library writes names it: "COLLATE WEST_EUROPEAN" reads talvo.west_european here.
CREATE COLLATION IF NOT EXISTS talvo.west_european (provider = icu, locale = 'pt-BR');

-- TALVO: session handoff, configuration, staging lists, credentials, company rights, error texts.

-- Session data lives in tables keyed by the server process of the session (pg_backend_pid), read
-- and written through views that show each session only its own rows. A session's rows are dropped
-- when it closes; those of a session that died are reclaimed by the next login.
CREATE TABLE IF NOT EXISTS talvo.talvo_session_sessao (
    sessao  INTEGER NOT NULL DEFAULT pg_backend_pid(),
    name    TEXT,
    c_value TEXT,
    n_value NUMERIC
);
CREATE INDEX IF NOT EXISTS talvo_session_sessao_name ON talvo.talvo_session_sessao (sessao, name);
CREATE OR REPLACE VIEW talvo.talvo_session AS
    SELECT name, c_value, n_value FROM talvo.talvo_session_sessao WHERE sessao = pg_backend_pid();

CREATE TABLE IF NOT EXISTS talvo.config_talvo (
    plano_contas_unificado INTEGER,
    casas_decimais_valor   INTEGER,
    nome_sistema           TEXT
);

CREATE TABLE IF NOT EXISTS talvo.usuario_empresa (
    username       TEXT    NOT NULL,
    codigo_empresa INTEGER NOT NULL,
    PRIMARY KEY (username, codigo_empresa)
);

-- Password hashes (pgcrypto's bcrypt) of logins (TIPO 'U') and of password-protected roles
-- (TIPO 'R'). The clear password is never stored and only ever travels as a bound parameter.
CREATE TABLE IF NOT EXISTS talvo.credencial (
    tipo TEXT NOT NULL,
    nome TEXT NOT NULL,
    hash TEXT NOT NULL,
    PRIMARY KEY (tipo, nome)
);

CREATE TABLE IF NOT EXISTS talvo.mensagem_erro (
    codigo_erro TEXT PRIMARY KEY,
    mensagem    TEXT NOT NULL
);
INSERT INTO talvo.mensagem_erro (codigo_erro, mensagem) VALUES
    ('ORA-00001', 'Já existe um registro com esta chave.'),
    ('ORA-01017', 'Usuário ou senha inválidos.'),
    ('ORA-01400', 'Um campo obrigatório não foi preenchido.'),
    ('ORA-01476', 'Divisão por zero no cálculo do relatório.'),
    ('ORA-01722', 'Número inválido.'),
    ('ORA-01858', 'Data inválida.'),
    ('ORA-01979', 'Senha da atribuição inválida.'),
    ('ORA-02291', 'Registro relacionado não encontrado.'),
    ('ORA-02292', 'O registro possui dependentes e não pode ser excluído.'),
    ('ORA-01436', 'Laço na hierarquia dos objetos de custo.'),
    ('ORA-00054', 'O registro está em uso por outro usuário. Aguarde alguns instantes e tente novamente.'),
    ('ORA-00938', 'Argumentos insuficientes para uma função do servidor.'),
    ('ORA-00942', 'Tabela ou visão inexistente no banco de dados.'),
    ('ORA-01031', 'Seu usuário não tem privilégio para esta operação.'),
    ('ORA-01843', 'Mês inválido em uma data informada.'),
    ('ORA-03113', 'A conexão com o banco de dados foi interrompida. Saia do sistema e entre novamente.'),
    ('ORA-03114', 'Não há conexão com o banco de dados. Saia do sistema e entre novamente.'),
    ('ORA-12541', 'O servidor de banco de dados não está respondendo.')
ON CONFLICT DO NOTHING;

-- The server's own wordings of failures that carry no code: a message equal to TRECHO, or starting
-- with TRECHO and a colon, shows as MENSAGEM, %1 standing for what follows the colon. This server
-- classifies its failures by SQLSTATE (below), so no wording of its own is needed here.
CREATE TABLE IF NOT EXISTS talvo.mensagem_erro_texto (
    trecho   TEXT PRIMARY KEY,
    mensagem TEXT NOT NULL
);

-- User-facing texts of the server's failure classes: an exact SQLSTATE, or a whole class as its
-- first two characters followed by '000'.
CREATE TABLE IF NOT EXISTS talvo.mensagem_erro_sqlstate (
    sqlstate TEXT PRIMARY KEY,
    mensagem TEXT NOT NULL
);
INSERT INTO talvo.mensagem_erro_sqlstate (sqlstate, mensagem) VALUES
    ('08000', 'A conexão com o banco de dados foi interrompida. Saia do sistema e entre novamente.'),
    ('08001', 'Não foi possível conectar ao servidor de banco de dados. Procure o administrador do sistema.'),
    ('08006', 'A conexão com o banco de dados foi interrompida. Saia do sistema e entre novamente.'),
    ('22003', 'Um valor numérico está fora dos limites aceitos pelo banco de dados.'),
    ('22007', 'Data inválida.'),
    ('22008', 'Data inválida.'),
    ('22012', 'Divisão por zero no cálculo do relatório.'),
    ('22P02', 'Um valor informado não tem o formato esperado (número ou data).'),
    ('23502', 'Um campo obrigatório não foi preenchido.'),
    ('23503', 'O registro está ligado a outro que não existe ou possui dependentes.'),
    ('23505', 'Já existe um registro com esta chave.'),
    ('25006', 'O banco de dados está disponível somente para leitura; nada foi gravado. Procure o administrador do sistema.'),
    ('28P01', 'Usuário ou senha inválidos.'),
    ('40001', 'O registro foi alterado por outro usuário. Tente novamente.'),
    ('40P01', 'Duas operações esperavam uma pela outra; uma delas foi desfeita. Tente novamente.'),
    ('42501', 'Seu usuário não tem privilégio para esta operação.'),
    ('42P01', 'Tabela ou visão inexistente no banco de dados.'),
    ('42883', 'Uma rotina do servidor não existe ou foi chamada com argumentos errados.'),
    ('53100', 'Não há espaço livre no disco do banco de dados; a operação não foi concluída. Procure o administrador do sistema.'),
    ('53200', 'Não há memória suficiente para concluir a operação.'),
    ('55P03', 'O registro está em uso por outro usuário. Aguarde alguns instantes e tente novamente.'),
    ('57014', 'A operação demorou demais e foi interrompida. Tente novamente.'),
    ('57P01', 'A conexão com o banco de dados foi interrompida. Saia do sistema e entre novamente.'),
    ('57P02', 'A conexão com o banco de dados foi interrompida. Saia do sistema e entre novamente.'),
    ('57P03', 'O servidor de banco de dados está sendo iniciado ou encerrado. Aguarde alguns instantes e tente novamente.')
ON CONFLICT DO NOTHING;

-- Value-list staging, kept per session.
CREATE TABLE IF NOT EXISTS talvo.clausula_in_sessao (
    sessao   INTEGER NOT NULL DEFAULT pg_backend_pid(),
    chave    NUMERIC,
    numero   NUMERIC,
    data     TIMESTAMP(0),
    caracter TEXT
);
CREATE INDEX IF NOT EXISTS clausula_in_sessao_chave ON talvo.clausula_in_sessao (sessao, chave, numero);
CREATE OR REPLACE VIEW talvo.clausula_in AS
    SELECT chave, numero, data, caracter FROM talvo.clausula_in_sessao WHERE sessao = pg_backend_pid();

-- TALVO_FIS: companies and accounting inconsistencies (per session, as the staging list).

CREATE TABLE IF NOT EXISTS talvo_fis.empresa (
    codigo_empresa INTEGER PRIMARY KEY,
    razao_social   TEXT NOT NULL,
    nome_fantasia  TEXT,
    cnpj           TEXT,
    cidade         TEXT,
    uf             TEXT,
    logotipo       BYTEA
);

CREATE TABLE IF NOT EXISTS talvo_fis.inconsistencia_contabilizacao_sessao (
    sessao         INTEGER NOT NULL DEFAULT pg_backend_pid(),
    codigo_empresa INTEGER,
    data           TIMESTAMP(0),
    chave          TEXT,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
);
CREATE INDEX IF NOT EXISTS inconsistencia_contabilizacao_sessao_data
    ON talvo_fis.inconsistencia_contabilizacao_sessao (sessao, data, especie);
CREATE OR REPLACE VIEW talvo_fis.inconsistencia_contabilizacao AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM talvo_fis.inconsistencia_contabilizacao_sessao WHERE sessao = pg_backend_pid();

-- Entries the on-line accounting has not taken yet, by cost object: staging such an object fails
-- with a "CTB_ONLINE" error and leaves these pending in the session.
CREATE TABLE IF NOT EXISTS talvo_fis.contabilizacao_pendente (
    codigo_objeto_custo INTEGER NOT NULL,
    ordem               INTEGER NOT NULL,
    codigo_empresa      INTEGER,
    data                TIMESTAMP(0),
    chave               TEXT,
    especie             TEXT,
    documento           TEXT,
    descricao_erro      TEXT,
    PRIMARY KEY (codigo_objeto_custo, ordem)
);

-- TALVO_GER: cost objects, who answers for them, commitments.

CREATE TABLE IF NOT EXISTS talvo_ger.objeto_custo (
    codigo_objeto_custo     INTEGER PRIMARY KEY,
    descricao               TEXT NOT NULL,
    classificacao           TEXT,
    codigo_objeto_custo_pai INTEGER,
    codigo_empresa          INTEGER,
    ativo                   INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS objeto_custo_pai ON talvo_ger.objeto_custo (codigo_objeto_custo_pai);

CREATE TABLE IF NOT EXISTS talvo_ger.objeto_custo_funcionario (
    codigo_objeto_custo INTEGER NOT NULL,
    codigo_funcionario  INTEGER NOT NULL,
    PRIMARY KEY (codigo_objeto_custo, codigo_funcionario)
);
CREATE INDEX IF NOT EXISTS objeto_custo_funcionario_func
    ON talvo_ger.objeto_custo_funcionario (codigo_funcionario, codigo_objeto_custo);

CREATE TABLE IF NOT EXISTS talvo_ger.empenho (
    codigo_empenho INTEGER PRIMARY KEY,
    descricao      TEXT NOT NULL,
    ano            INTEGER,
    codigo_empresa INTEGER,
    valor          NUMERIC
);

-- TALVO_MAT: materials, warehouses, requisitions, returns, receipts and the stock ledger.

CREATE TABLE IF NOT EXISTS talvo_mat.unidade_medida (
    codigo_unidade_medida TEXT PRIMARY KEY,
    descricao             TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS talvo_mat.familia (
    codigo_familia INTEGER PRIMARY KEY,
    nome           TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS talvo_mat.grupo (
    codigo_grupo   INTEGER PRIMARY KEY,
    codigo_familia INTEGER NOT NULL,
    nome           TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS grupo_familia ON talvo_mat.grupo (codigo_familia);
CREATE TABLE IF NOT EXISTS talvo_mat.almoxarifado (
    codigo_almoxarifado INTEGER PRIMARY KEY,
    nome                TEXT NOT NULL,
    codigo_empresa      INTEGER NOT NULL,
    ativo               INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS almoxarifado_empresa ON talvo_mat.almoxarifado (codigo_empresa);
CREATE TABLE IF NOT EXISTS talvo_mat.material (
    codigo_material       INTEGER PRIMARY KEY,
    nome                  TEXT NOT NULL,
    codigo_unidade_medida TEXT,
    codigo_familia        INTEGER,
    codigo_grupo          INTEGER,
    codigo_almoxarifado   INTEGER,
    tipo_material         TEXT
);
CREATE INDEX IF NOT EXISTS material_familia ON talvo_mat.material (codigo_familia, codigo_grupo);
CREATE INDEX IF NOT EXISTS material_grupo ON talvo_mat.material (codigo_grupo);
CREATE INDEX IF NOT EXISTS material_nome ON talvo_mat.material (nome);
CREATE TABLE IF NOT EXISTS talvo_mat.tipo_movimentacao (
    codigo_tipo_movimentacao INTEGER PRIMARY KEY,
    descricao                TEXT NOT NULL,
    classificacao            TEXT
);
CREATE TABLE IF NOT EXISTS talvo_mat.conta_corrente_estoque (
    sequencial_material INTEGER PRIMARY KEY,
    codigo_material     INTEGER,
    codigo_almoxarifado INTEGER,
    tipo_lancamento     TEXT,
    documento           TEXT,
    quantidade          NUMERIC,
    valor_unitario      NUMERIC,
    data_movimento      TIMESTAMP(0),
    data_digitacao      TIMESTAMP(0),
    usuario_devolucao   TEXT
);
CREATE INDEX IF NOT EXISTS conta_corrente_estoque_material
    ON talvo_mat.conta_corrente_estoque (codigo_material, data_movimento);
CREATE OR REPLACE VIEW talvo_mat.v_conta_corrente_estoque AS
    SELECT sequencial_material, codigo_material, codigo_almoxarifado, tipo_lancamento, documento,
           quantidade, valor_unitario, data_movimento, data_digitacao, usuario_devolucao
      FROM talvo_mat.conta_corrente_estoque;
CREATE TABLE IF NOT EXISTS talvo_mat.requisicao (
    ano_requisicao           INTEGER NOT NULL,
    numero_requisicao        INTEGER NOT NULL,
    codigo_tipo_movimentacao INTEGER,
    documento                TEXT,
    solicitante              TEXT,
    usuario_criacao          TEXT,
    data_requisicao          TIMESTAMP(0),
    codigo_almoxarifado      INTEGER,
    PRIMARY KEY (ano_requisicao, numero_requisicao)
);
CREATE TABLE IF NOT EXISTS talvo_mat.item_requisicao (
    ano_requisicao        INTEGER NOT NULL,
    numero_requisicao     INTEGER NOT NULL,
    sequencial_item       INTEGER NOT NULL,
    codigo_material       INTEGER NOT NULL,
    codigo_almoxarifado   INTEGER,
    codigo_objeto_custo   INTEGER,
    quantidade_solicitada NUMERIC,
    quantidade_retirada   NUMERIC,
    valor_unitario        NUMERIC,
    data_atendimento      TIMESTAMP(0),
    sequencial_material   INTEGER,
    codigo_empenho        INTEGER,
    PRIMARY KEY (ano_requisicao, numero_requisicao, sequencial_item)
);
CREATE INDEX IF NOT EXISTS item_requisicao_data ON talvo_mat.item_requisicao (data_atendimento);
CREATE INDEX IF NOT EXISTS item_requisicao_material ON talvo_mat.item_requisicao (codigo_material, data_atendimento);
CREATE INDEX IF NOT EXISTS item_requisicao_objeto ON talvo_mat.item_requisicao (codigo_objeto_custo, data_atendimento);
CREATE TABLE IF NOT EXISTS talvo_mat.devolucao (
    ano_devolucao       INTEGER NOT NULL,
    numero_devolucao    INTEGER NOT NULL,
    data                TIMESTAMP(0),
    codigo_almoxarifado INTEGER,
    usuario             TEXT,
    PRIMARY KEY (ano_devolucao, numero_devolucao)
);
CREATE INDEX IF NOT EXISTS devolucao_data ON talvo_mat.devolucao (data);
CREATE TABLE IF NOT EXISTS talvo_mat.item_devolucao (
    ano_devolucao        INTEGER NOT NULL,
    numero_devolucao     INTEGER NOT NULL,
    sequencial_item      INTEGER NOT NULL,
    codigo_material      INTEGER NOT NULL,
    codigo_objeto_custo  INTEGER,
    quantidade_devolvida NUMERIC,
    sequencial_material  INTEGER,
    codigo_empenho       INTEGER,
    PRIMARY KEY (ano_devolucao, numero_devolucao, sequencial_item)
);
CREATE INDEX IF NOT EXISTS item_devolucao_material ON talvo_mat.item_devolucao (codigo_material);
CREATE INDEX IF NOT EXISTS item_devolucao_objeto ON talvo_mat.item_devolucao (codigo_objeto_custo);
CREATE TABLE IF NOT EXISTS talvo_mat.categoria_nota_entrada (
    sequencial_categoria_entrada INTEGER PRIMARY KEY,
    descricao                    TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS talvo_mat.nota_entrada (
    sequencial_nota_entrada      INTEGER PRIMARY KEY,
    sequencial_categoria_entrada INTEGER,
    nota_entrada                 INTEGER,
    serie                        TEXT,
    fornecedor                   TEXT,
    data_entrada                 TIMESTAMP(0),
    valor_total                  NUMERIC,
    usuario                      TEXT,
    codigo_empresa               INTEGER
);
CREATE INDEX IF NOT EXISTS nota_entrada_data ON talvo_mat.nota_entrada (data_entrada);
CREATE TABLE IF NOT EXISTS talvo_mat.item_entrada (
    sequencial_nota_entrada INTEGER NOT NULL,
    sequencial_item         INTEGER NOT NULL,
    codigo_material         INTEGER NOT NULL,
    codigo_almoxarifado     INTEGER,
    quantidade              NUMERIC,
    valor_unitario          NUMERIC,
    aplicacao_direta        INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (sequencial_nota_entrada, sequencial_item)
);
CREATE INDEX IF NOT EXISTS item_entrada_nota
    ON talvo_mat.item_entrada (sequencial_nota_entrada, codigo_material, codigo_almoxarifado);
CREATE INDEX IF NOT EXISTS item_entrada_material ON talvo_mat.item_entrada (codigo_material, sequencial_nota_entrada);
-- Each dated receipt (an item of a note with an entry date) with the running totals of its
-- material's receipts up to it, in the order date, note, item: over all companies and within its
-- company. Only receipts with quantity and price count in the totals. Kept by triggers on
-- item_entrada and nota_entrada (routines.sql), so the average cost at a date is the last row at or
-- before it and the last receipt's value the first row read backwards, without a join.
CREATE TABLE IF NOT EXISTS talvo_mat.entrada_acumulada (
    codigo_material              INTEGER NOT NULL,
    data_entrada                 TIMESTAMP(0) NOT NULL,
    sequencial_nota_entrada      INTEGER NOT NULL,
    sequencial_item              INTEGER NOT NULL,
    codigo_empresa               INTEGER,
    codigo_almoxarifado          INTEGER,
    valor_unitario               NUMERIC,
    quantidade_acumulada         NUMERIC,
    valor_acumulado              NUMERIC,
    quantidade_acumulada_empresa NUMERIC,
    valor_acumulado_empresa      NUMERIC,
    PRIMARY KEY (codigo_material, data_entrada, sequencial_nota_entrada, sequencial_item)
);
CREATE INDEX IF NOT EXISTS entrada_acumulada_empresa
    ON talvo_mat.entrada_acumulada (codigo_material, codigo_empresa, data_entrada, sequencial_nota_entrada, sequencial_item);
CREATE TABLE IF NOT EXISTS talvo_mat.objeto_custo_item_entrada (
    sequencial_nota_entrada INTEGER NOT NULL,
    codigo_material         INTEGER NOT NULL,
    codigo_almoxarifado     INTEGER,
    codigo_objeto_custo     INTEGER NOT NULL,
    valor                   NUMERIC,
    codigo_empenho          INTEGER
);
CREATE INDEX IF NOT EXISTS objeto_custo_item_entrada_nota
    ON talvo_mat.objeto_custo_item_entrada (sequencial_nota_entrada, codigo_material, codigo_almoxarifado);
CREATE INDEX IF NOT EXISTS objeto_custo_item_entrada_objeto ON talvo_mat.objeto_custo_item_entrada (codigo_objeto_custo);

-- TALVO_RH: employees and their database logins.

CREATE TABLE IF NOT EXISTS talvo_rh.funcionario (
    codigo_funcionario INTEGER PRIMARY KEY,
    nome               TEXT NOT NULL,
    username           TEXT,
    cpf                TEXT,
    codigo_empresa     INTEGER,
    ativo              INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS funcionario_username ON talvo_rh.funcionario (username);

-- TALVO_VEN: products and product requisitions.

CREATE TABLE IF NOT EXISTS talvo_ven.produto (
    sequencial_produto INTEGER PRIMARY KEY,
    codigo_material    INTEGER NOT NULL,
    descricao          TEXT
);
CREATE INDEX IF NOT EXISTS produto_material ON talvo_ven.produto (codigo_material);
CREATE TABLE IF NOT EXISTS talvo_ven.conta_corrente_produto (
    sequencial_conta_corrente INTEGER PRIMARY KEY,
    sequencial_produto        INTEGER,
    conta_corrente_estoque    INTEGER,
    quantidade                NUMERIC,
    data_movimento            TIMESTAMP(0)
);
CREATE TABLE IF NOT EXISTS talvo_ven.requisicao_produto (
    id_requisicao_produto    INTEGER PRIMARY KEY,
    codigo_tipo_movimentacao INTEGER,
    documento                TEXT,
    codigo_almoxarifado      INTEGER,
    data_movimento           TIMESTAMP(0)
);
CREATE INDEX IF NOT EXISTS requisicao_produto_data ON talvo_ven.requisicao_produto (data_movimento);
CREATE TABLE IF NOT EXISTS talvo_ven.requisicao_produto_item (
    id_requisicao_produto     INTEGER NOT NULL,
    sequencial_item           INTEGER NOT NULL,
    sequencial_produto        INTEGER NOT NULL,
    sequencial_conta_corrente INTEGER,
    codigo_objeto_custo       INTEGER,
    codigo_unidade_digitada   TEXT,
    peso                      NUMERIC,
    quantidade                NUMERIC,
    valor_unitario            NUMERIC,
    usuario                   TEXT,
    PRIMARY KEY (id_requisicao_produto, sequencial_item)
);
CREATE INDEX IF NOT EXISTS requisicao_produto_item_objeto ON talvo_ven.requisicao_produto_item (codigo_objeto_custo);
CREATE INDEX IF NOT EXISTS requisicao_produto_item_produto ON talvo_ven.requisicao_produto_item (sequencial_produto);
