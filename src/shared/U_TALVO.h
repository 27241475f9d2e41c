#pragma once

#include "dataaccess/Variant.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// Small database routines shared by the library's screens. Each runs one statement on its own query
// over the "Data_Base" alias and keeps nothing between calls.

bool TemPermissao(const QString &acao, const QString &tela);
QString GetNomeEmpresa(double codigoEmpresa);
std::optional<QImage> GetLogotipoEmpresa(); // nothing when there is no current company, no logo or a bad one
QString GetUsuario();
db::Variant BuscaValor(const QString &tabela, const QString &campo, const QString &campoChave,
                       const QString &condicaoExtra, const db::Variant &valorChave);
db::Variant GetConfiguracao(const QString &campo);
int GetEmpresa();
QDateTime GetDataServidor();
void LimpaClausulaIn(int chave);
void InsereClausulaIn(int chave, const db::Variant &valor);
// The same rows as one InsereClausulaIn per value, in order, written a few hundred to a statement: a
// long list costs a handful of round trips rather than one per value.
void InsereClausulaIn(int chave, const QList<db::Variant> &valores);
QString LeParametrosSessao();
// A failure message as the server words it for the user (its error package); throws when the server
// cannot be asked. A failure that came with its SQLSTATE (PostgreSQL) is translated by that class.
QString serverErrorText(const QString &message, const QString &sqlState = {});
