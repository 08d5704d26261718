#pragma once

#include "scripted_dialogs.h"
#include "test_support.h"

#include "services/dialogs.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace cota::test {

// A scratch database with the table DEMO_PRODUTO (rows 1 PALETA 40.5 and 2 COSTELA 12) and
// the ERP's permission functions reading the one row of the table PERM, scripted dialogs, and
// the errors that escaped screen events.
class FormsTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Null values count as 0 in the screens.
    void setPermissions(const QVariant &noInsert, const QVariant &noUpdate,
                        const QVariant &noDelete);
    // "1|PALETA|40.5" per row of DEMO_PRODUTO, by ID.
    QStringList stored();

    // Runs step on the modal screen once it is up; a screen still open after 10 seconds is
    // closed without its close handler and fails the test.
    static void whenModal(std::function<void(QDialog &)> step);

    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<test::ScriptedDialogs> dialogs;
    QStringList errors;
};

} // namespace cota::test
