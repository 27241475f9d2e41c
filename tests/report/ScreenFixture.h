/*
 * Builds the report's database, opens the screen over it and lets a test act as the user would, by
 * moving the focus, typing and clicking. Rows are inserted before the screen is made, because
 * showing it already reads tables. The callbacks installed on the screen and on the application
 * capture the fixture, so teardown ends the screen first and drops the application's handler after
 * it. A test may call makeScreen() again for another screen over the same data and the same
 * recordings.
 */
#pragma once

#include "reportqueries/ReportFixture.h"

#include "dataaccess/Query.h"
#include "framework/LibraryApplication.h"
#include "framework/TDateField.h"
#include "framework/TNumEdit.h"
#include "report/layouts/ReportLayout.h"
#include "report/layouts/ReportLayoutSet.h"
#include "report/screen/TRadioGroup.h"
#include "report/screen/U_RConsumoObjetoCusto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// The report screen shown over a small host database (the report queries' fixture, plus company
// rights, groups and one requisition in January 2026). Validation messages and the run's output
// are recorded instead of shown, and handler failures are collected instead of reaching a dialog.
struct ScreenFixture : ::testing::Test
{
    struct Message
    {
        QMessageBox::Icon icon;
        QString text;
    };
    // What the run handed to its output, read while the query was still open.
    struct Output
    {
        QString layout;
        QString query;
        QStringList sql;
        report::ReportDevice device;
        QMap<QString, QString> params; // lower-case name -> value as text
        int rows = 0;
        QMap<QString, QString> captions;
        QString documentName;
    };

    // Declared before the screen, so the database outlives it.
    ReportFixture data;
    std::unique_ptr<TF_RConsumoObjetoCusto> screen;
    QList<Message> messages;
    QList<Output> outputs;
    QStringList failures;

    ScreenFixture()
    {
        data.exec(QStringLiteral(
            "INSERT INTO TALVO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('ANA.SILVA', 1), ('ANA.SILVA', 2);"
            "INSERT INTO TALVO_MAT.GRUPO VALUES (1, 10, 'Cabos'), (2, 20, 'Tubos'), (3, 10, 'Fios');"));
        ReportFixture::Requisicao requisicao;
        requisicao.quantidade = 2;
        requisicao.valorLedger = 30;
        data.add(requisicao);
        // Installed before the screen is made, so that failures while it is being shown are
        // collected as well.
        LibraryApplication::setOnException([this](const std::exception_ptr &failure) {
            failures << LibraryApplication::failureText(failure);
        });
        screen = makeScreen();
    }
    ~ScreenFixture() override
    {
        // The recording lists are declared after the screen and would be destroyed before it.
        // Ending the screen here keeps them, and the failure handler, alive for whatever it still
        // reports.
        screen.reset();
        LibraryApplication::setOnException({});
    }

    // When the result is assigned to screen, the new screen is built and shown while the old one
    // still exists; the old one is destroyed only afterwards.
    std::unique_ptr<TF_RConsumoObjetoCusto> makeScreen()
    {
        auto s = std::make_unique<TF_RConsumoObjetoCusto>();
        s->setMessageSink([this](QMessageBox::Icon icon, const QString &text, QWidget *) { messages << Message{icon, text}; });
        s->setReportOutput([this](report::ReportLayout &layout, db::Query &query, report::ReportDevice device, QWidget *) {
            // The fields are filled by position in the struct's order. The two empty maps are the
            // parameters and the captions, filled below.
            Output o{layout.name(), query.objectName(), query.sql(), device, {}, query.recordCount(), {},
                     layout.report().documentName()};
            for (const db::Param &p : query.params())
                o.params.insert(p.name().toLower(), p.value().toString());
            // Only these captions are copied. Looking up any other name in the recorded map gives
            // an empty string, not a failure.
            for (const char *slot : {"lblObjetoCusto", "lblFamilia", "lblGrupo", "lblMaterial", "lblValorUnitario",
                                     "lblMateriais"})
                o.captions.insert(QString::fromLatin1(slot), layout.caption(QString::fromLatin1(slot)));
            outputs << o;
        });
        s->show();
        s->activateWindow();
        // Focus and key events need an active window. ASSERT cannot be used here, because it
        // returns without a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(s.get()));
        return s;
    }

    // Types into a field that has the focus, then moves the focus on, as the user's Tab would.
    void type(QWidget *field, const QString &text)
    {
        field->setFocus(Qt::TabFocusReason);
        // Selecting the old text makes the typed keys replace it. Only line edits get this.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        QTest::keyClicks(field, text);
        leave();
    }
    // Taking the focus away runs the exit step of the field that had it, which looks up its
    // description.
    void leave() { screen->lcb_Empresa->setFocus(Qt::TabFocusReason); }
    void typeCostObjects(const QString &text)
    {
        screen->Memo1->setFocus(Qt::TabFocusReason);
        // Set as a whole, because a plain Enter key leaves the list instead of starting a line.
        screen->Memo1->setPlainText(text);
        leave();
    }
    void setDates(const QString &inicial, const QString &final)
    {
        // Written straight into the editors, so incomplete or impossible dates such as 10/0 can be
        // set. No focus moves.
        screen->cxDateEdit1->lineEdit()->setText(inicial);
        screen->cxDateEdit2->lineEdit()->setText(final);
    }
    QToolButton *button(const char *name) { return screen->findChild<QToolButton *>(QString::fromLatin1(name)); }
    void visualiza() { button("B_Visualiza")->click(); }

    // Reads through a query of its own, in whatever order the database returns the rows; sort
    // before comparing when the order is not certain.
    QStringList staged()
    {
        db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("SELECT NUMERO FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1")});
        q.open();
        QStringList codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.field(0).asString();
        return codes;
    }
};
