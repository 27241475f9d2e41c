-- Schema TALVO: session handoff, configuration, staging lists, credentials, company rights.

CREATE TABLE IF NOT EXISTS DUAL (
    DUMMY TEXT NOT NULL
);
INSERT INTO DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL);

-- Rows that the host writes for the library (names marked with "*BDE*") and any other session data.
-- Each connection sees only its own rows, as in the host's server: the view filters the table by
-- the connection's session id and its triggers stamp that id.
CREATE TABLE IF NOT EXISTS TALVO_SESSION_SESSAO (
    SESSAO  INTEGER NOT NULL,
    name    TEXT,
    c_value TEXT,
    n_value REAL
);
CREATE INDEX IF NOT EXISTS TALVO_SESSION_SESSAO_NAME ON TALVO_SESSION_SESSAO (SESSAO, name);

CREATE VIEW IF NOT EXISTS talvo_session AS
    SELECT name, c_value, n_value
      FROM TALVO_SESSION_SESSAO
     WHERE SESSAO = TALVO_SESSAO_ID();

CREATE TRIGGER IF NOT EXISTS talvo_session_insere INSTEAD OF INSERT ON talvo_session
BEGIN
    INSERT INTO TALVO_SESSION_SESSAO (SESSAO, name, c_value, n_value)
    VALUES (TALVO_SESSAO_ID(), NEW.name, NEW.c_value, NEW.n_value);
END;

-- Identical rows are removed together, as for the staging list.
CREATE TRIGGER IF NOT EXISTS talvo_session_exclui INSTEAD OF DELETE ON talvo_session
BEGIN
    DELETE FROM TALVO_SESSION_SESSAO
     WHERE SESSAO = TALVO_SESSAO_ID()
       AND name IS OLD.name AND c_value IS OLD.c_value AND n_value IS OLD.n_value;
END;

CREATE TRIGGER IF NOT EXISTS talvo_session_altera INSTEAD OF UPDATE ON talvo_session
BEGIN
    UPDATE TALVO_SESSION_SESSAO
       SET name = NEW.name, c_value = NEW.c_value, n_value = NEW.n_value
     WHERE SESSAO = TALVO_SESSAO_ID()
       AND name IS OLD.name AND c_value IS OLD.c_value AND n_value IS OLD.n_value;
END;

-- The sessions alive, with the process that owns each, so that the rows of a session whose
-- process was killed can be reclaimed by the next login.
CREATE TABLE IF NOT EXISTS SESSAO_ATIVA (
    SESSAO          INTEGER PRIMARY KEY,
    PROCESSO        INTEGER NOT NULL,
    INICIO_PROCESSO INTEGER
);

-- One row; one column per setting.
CREATE TABLE IF NOT EXISTS CONFIG_TALVO (
    Plano_contas_unificado INTEGER,
    Casas_decimais_valor   INTEGER,
    Nome_sistema           TEXT
);

-- Which login may see which company.
CREATE TABLE IF NOT EXISTS USUARIO_EMPRESA (
    USERNAME       TEXT    NOT NULL,
    CODIGO_EMPRESA INTEGER NOT NULL,
    PRIMARY KEY (USERNAME, CODIGO_EMPRESA)
) WITHOUT ROWID;

-- Salted password hashes of logins (TIPO 'U') and of password-protected roles (TIPO 'R').
-- The clear password is never stored.
CREATE TABLE IF NOT EXISTS CREDENCIAL (
    TIPO      TEXT    NOT NULL,
    NOME      TEXT    NOT NULL,
    SAL       BLOB    NOT NULL,
    HASH      BLOB    NOT NULL,
    ITERACOES INTEGER NOT NULL,
    PRIMARY KEY (TIPO, NOME)
) WITHOUT ROWID;

-- User-facing texts of server error codes, used by the error translation routine.
CREATE TABLE IF NOT EXISTS MENSAGEM_ERRO (
    CODIGO_ERRO TEXT PRIMARY KEY,
    MENSAGEM    TEXT NOT NULL
) WITHOUT ROWID;
INSERT OR IGNORE INTO MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES
    ('ORA-00001', 'Já existe um registro com esta chave.'),
    ('ORA-01017', 'Usuário ou senha inválidos.'),
    ('ORA-01400', 'Um campo obrigatório não foi preenchido.'),
    ('ORA-01476', 'Divisão por zero no cálculo do relatório.'),
    ('ORA-01722', 'Número inválido.'),
    ('ORA-01858', 'Data inválida.'),
    ('ORA-01979', 'Senha da atribuição inválida.'),
    ('ORA-02291', 'Registro relacionado não encontrado.'),
    ('ORA-02292', 'O registro possui dependentes e não pode ser excluído.'),
    ('ORA-01436', 'Laço na hierarquia dos objetos de custo.');
INSERT OR IGNORE INTO MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES
    ('ORA-00054', 'O registro está em uso por outro usuário. Aguarde alguns instantes e tente novamente.'),
    ('ORA-00938', 'Argumentos insuficientes para uma função do servidor.'),
    ('ORA-00942', 'Tabela ou visão inexistente no banco de dados.'),
    ('ORA-01031', 'Seu usuário não tem privilégio para esta operação.'),
    ('ORA-01843', 'Mês inválido em uma data informada.'),
    ('ORA-03113', 'A conexão com o banco de dados foi interrompida. Saia do sistema e entre novamente.'),
    ('ORA-03114', 'Não há conexão com o banco de dados. Saia do sistema e entre novamente.'),
    ('ORA-12541', 'O servidor de banco de dados não está respondendo.');

-- User-facing texts of the failures the stand-in server itself reports, which carry no code: a
-- message equal to TRECHO, or starting with TRECHO and a colon, is shown as MENSAGEM, where %1 stands
-- for what follows the colon (the table, column or constraint named by the failure).
CREATE TABLE IF NOT EXISTS MENSAGEM_ERRO_TEXTO (
    TRECHO   TEXT PRIMARY KEY,
    MENSAGEM TEXT NOT NULL
) WITHOUT ROWID;
INSERT OR IGNORE INTO MENSAGEM_ERRO_TEXTO (TRECHO, MENSAGEM) VALUES
    ('database is locked', 'O banco de dados está ocupado com a gravação de outro usuário. Aguarde alguns instantes e tente novamente.'),
    ('database table is locked', 'Uma tabela do banco de dados está em uso por outra operação. Aguarde alguns instantes e tente novamente.'),
    ('attempt to write a readonly database', 'O banco de dados está disponível somente para leitura; nada foi gravado. Procure o administrador do sistema.'),
    ('database or disk is full', 'Não há espaço livre no disco do banco de dados; a operação não foi concluída. Procure o administrador do sistema.'),
    ('database disk image is malformed', 'Um arquivo do banco de dados está danificado. Procure o administrador do sistema.'),
    ('file is not a database', 'Um arquivo do banco de dados não é válido ou está danificado. Procure o administrador do sistema.'),
    ('unable to open database file', 'Não foi possível abrir um arquivo do banco de dados. Procure o administrador do sistema.'),
    ('disk I/O error', 'Houve um erro de leitura ou gravação no disco do banco de dados. Procure o administrador do sistema.'),
    ('out of memory', 'Não há memória suficiente para concluir a operação.'),
    ('interrupted', 'A operação foi interrompida antes de terminar.'),
    ('no such table', 'A tabela %1 não existe no banco de dados.'),
    ('no such column', 'A coluna %1 não existe no banco de dados.'),
    ('no such function', 'A rotina %1 não existe no servidor.'),
    ('UNIQUE constraint failed', 'Já existe um registro com esta chave (%1).'),
    ('PRIMARY KEY constraint failed', 'Já existe um registro com esta chave (%1).'),
    ('NOT NULL constraint failed', 'Um campo obrigatório não foi preenchido (%1).'),
    ('CHECK constraint failed', 'Um valor informado não é aceito pelo banco de dados (%1).'),
    ('FOREIGN KEY constraint failed', 'O registro está ligado a outro que não existe ou possui dependentes.');

-- Value-list staging. Each connection sees only its own rows: the view filters the table by the
-- connection's random session id, and its triggers stamp that id and convert the bound texts.
CREATE TABLE IF NOT EXISTS CLAUSULA_IN_SESSAO (
    SESSAO    INTEGER NOT NULL,
    CHAVE     INTEGER,
    NUMERO    NUMERIC,
    DATA      TEXT,
    CARACTER  TEXT
);
CREATE INDEX IF NOT EXISTS CLAUSULA_IN_SESSAO_CHAVE ON CLAUSULA_IN_SESSAO (SESSAO, CHAVE, NUMERO);

CREATE VIEW IF NOT EXISTS CLAUSULA_IN AS
    SELECT CHAVE, NUMERO, DATA, CARACTER
      FROM CLAUSULA_IN_SESSAO
     WHERE SESSAO = TALVO_SESSAO_ID();

CREATE TRIGGER IF NOT EXISTS CLAUSULA_IN_INSERE INSTEAD OF INSERT ON CLAUSULA_IN
BEGIN
    INSERT INTO CLAUSULA_IN_SESSAO (SESSAO, CHAVE, NUMERO, DATA, CARACTER)
    VALUES (TALVO_SESSAO_ID(), TALVO_SESSAO_NUMERO(NEW.CHAVE), TALVO_SESSAO_NUMERO(NEW.NUMERO),
            TALVO_SESSAO_DATA(NEW.DATA), NEW.CARACTER);
END;

-- Rows are matched by value: identical rows satisfy the same conditions, so removing all of them
-- when the first fires gives the same result as removing them one by one.
CREATE TRIGGER IF NOT EXISTS CLAUSULA_IN_EXCLUI INSTEAD OF DELETE ON CLAUSULA_IN
BEGIN
    DELETE FROM CLAUSULA_IN_SESSAO
     WHERE SESSAO = TALVO_SESSAO_ID()
       AND CHAVE IS OLD.CHAVE AND NUMERO IS OLD.NUMERO
       AND DATA IS OLD.DATA AND CARACTER IS OLD.CARACTER;
END;

CREATE TRIGGER IF NOT EXISTS CLAUSULA_IN_ALTERA INSTEAD OF UPDATE ON CLAUSULA_IN
BEGIN
    UPDATE CLAUSULA_IN_SESSAO
       SET CHAVE = TALVO_SESSAO_NUMERO(NEW.CHAVE), NUMERO = TALVO_SESSAO_NUMERO(NEW.NUMERO),
           DATA = TALVO_SESSAO_DATA(NEW.DATA), CARACTER = NEW.CARACTER
     WHERE SESSAO = TALVO_SESSAO_ID()
       AND CHAVE IS OLD.CHAVE AND NUMERO IS OLD.NUMERO
       AND DATA IS OLD.DATA AND CARACTER IS OLD.CARACTER;
END;
