#include <QtTest>

#include "controls/RegisterTable.h"
#include "controls/VantrelDataDictionary.h"
#include "errors/LimitError.h"
#include "modules/VantrelVersionLimiter.h"

using Blocks = QList<QPair<uint, uint>>;

namespace {
// One sweep of a fresh plan: the blocks IncrementBlockCounter walks through
// until it throws LimitError.
Blocks sweep(VantrelVersionLimiter &plan)
{
    Blocks blocks;
    for (int guard = 0; guard < 100; ++guard) {
        const RegisterBlock b = plan.GetNextRegisterBlock();
        if (plan.GetCurrentIndexedRegister() != b.startAddress)
            return {};
        blocks << qMakePair(b.startAddress, b.registerCount);
        try {
            plan.IncrementBlockCounter();
        } catch (const LimitError &e) {
            if (QString(e.what()) != "LIMIT_ERROR")
                return {};
            return blocks;
        }
    }
    return {};
}

// The same sweep walked with AdvanceBlockCounter, until it answers false.
Blocks advancingSweep(VantrelVersionLimiter &plan)
{
    Blocks blocks;
    for (int guard = 0; guard < 100; ++guard) {
        const RegisterBlock b = plan.GetNextRegisterBlock();
        blocks << qMakePair(b.startAddress, b.registerCount);
        if (!plan.AdvanceBlockCounter())
            return blocks;
    }
    return {};
}

const uint REVISIONS[] = {0, 1181, 1338, 1339, 1340, 1341, 1608, 1609, 1730, 1731, 1757, 1758, 99999};
} // namespace

class TestVantrelVersionLimiter : public QObject
{
    Q_OBJECT

private slots:
    void choosesPlanByRevision_data();
    void choosesPlanByRevision();
    void restartsAfterItsEnd();
    void advanceEndsWhereIncrementThrows();
    void currentBlockStaysUntilIncremented();
    void everyBlockFitsTheCache();
    void noEntryReadsAcrossABlock();
};

void TestVantrelVersionLimiter::choosesPlanByRevision_data()
{
    QTest::addColumn<uint>("revision");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<Blocks>("blocks");

    const Blocks full{{4101, 100}, {4201, 100}, {4301, 83}, {20481, 11}};
    const Blocks to4372{{4101, 100}, {4201, 100}, {4301, 72}, {20481, 11}};
    const Blocks to4349{{4101, 100}, {4201, 100}, {4301, 49}, {20481, 11}};
    const Blocks to4282{{4101, 100}, {4201, 82}, {20481, 11}};
    const struct
    {
        uint revision;
        const char *plan;
        Blocks blocks;
    } rows[] = {{0, "1181", to4282},     {1338, "1181", to4282},  {1339, "1339", to4349},
                {1340, "1339", to4349},  {1341, "1341", to4349},  {1608, "1341", to4349},
                {1609, "1609", to4372},  {1730, "1609", to4372},  {1731, "1731", full},
                {1757, "1731", full},    {1758, "1758", full},    {4294967295u, "1758", full}};
    for (const auto &r : rows)
        QTest::addRow("%u", r.revision) << r.revision << QString(r.plan) << r.blocks;
}

void TestVantrelVersionLimiter::choosesPlanByRevision()
{
    QFETCH(uint, revision);
    QFETCH(QString, plan);
    QFETCH(Blocks, blocks);

    const auto p = VantrelVersionLimiterFactory::Factory(revision);
    const VantrelVersionLimiter *raw = p.get();
    const QString chosen = dynamic_cast<const VantrelVersionLimiter1758 *>(raw)   ? "1758"
                           : dynamic_cast<const VantrelVersionLimiter1731 *>(raw) ? "1731"
                           : dynamic_cast<const VantrelVersionLimiter1609 *>(raw) ? "1609"
                           : dynamic_cast<const VantrelVersionLimiter1341 *>(raw) ? "1341"
                           : dynamic_cast<const VantrelVersionLimiter1339 *>(raw) ? "1339"
                           : dynamic_cast<const VantrelVersionLimiter1181 *>(raw) ? "1181"
                                                                                  : "none";
    QCOMPARE(chosen, plan);
    QCOMPARE(sweep(*p), blocks);
}

void TestVantrelVersionLimiter::restartsAfterItsEnd()
{
    const auto plan = VantrelVersionLimiterFactory::Factory(1758);
    QCOMPARE(sweep(*plan).size(), 4);
    // Past its end the plan has no current block until it is reset.
    QVERIFY_THROWS_EXCEPTION(LimitError, plan->GetNextRegisterBlock());
    QVERIFY_THROWS_EXCEPTION(LimitError, plan->GetRegisterCount());
    plan->ResetRegisterBlockCounter();
    const RegisterBlock first = plan->GetNextRegisterBlock();
    QCOMPARE(first.startAddress, 4101u);
    QCOMPARE(first.registerCount, 100u);
    QCOMPARE(plan->GetLowRegisterAddr(), 4101u);
    QCOMPARE(plan->GetHighRegisterAddr(), 4384u);
}

void TestVantrelVersionLimiter::advanceEndsWhereIncrementThrows()
{
    for (uint revision : REVISIONS) {
        const auto thrown = VantrelVersionLimiterFactory::Factory(revision);
        const auto advanced = VantrelVersionLimiterFactory::Factory(revision);
        const Blocks blocks = sweep(*thrown);
        QVERIFY(!blocks.isEmpty());
        QCOMPARE(advancingSweep(*advanced), blocks);
        // Past its end it stays there, with no current block, until reset.
        QVERIFY(!advanced->AdvanceBlockCounter());
        QVERIFY_THROWS_EXCEPTION(LimitError, advanced->GetNextRegisterBlock());
        QVERIFY_THROWS_EXCEPTION(LimitError, advanced->IncrementBlockCounter());
        advanced->ResetRegisterBlockCounter();
        QCOMPARE(advancingSweep(*advanced), blocks);
    }
}

void TestVantrelVersionLimiter::currentBlockStaysUntilIncremented()
{
    const auto plan = VantrelVersionLimiterFactory::Factory(1181);
    plan->IncrementBlockCounter();
    const RegisterBlock a = plan->GetNextRegisterBlock();
    const RegisterBlock b = plan->GetNextRegisterBlock();
    QCOMPARE(a.startAddress, b.startAddress);
    QCOMPARE(a.registerCount, b.registerCount);
    QCOMPARE(plan->GetCurrentIndexedRegister(), 4201u);
    QCOMPARE(plan->GetRegisterCount(), 82u);
    plan->IncrementBlockCounter();
    QCOMPARE(plan->GetCurrentIndexedRegister(), 20481u);
    QVERIFY_THROWS_EXCEPTION(LimitError, plan->IncrementBlockCounter());
}

// A block the cache refuses would be stored nowhere and its registers would
// silently keep stale words: every block of every plan must lie inside one
// cache region and hold at most 100 registers.
void TestVantrelVersionLimiter::everyBlockFitsTheCache()
{
    for (uint revision : REVISIONS) {
        const auto plan = VantrelVersionLimiterFactory::Factory(revision);
        for (const auto &[start, count] : sweep(*plan)) {
            QVERIFY2(count >= 1 && count <= 100, qPrintable(QString("%1: %2").arg(revision).arg(start)));
            VantrelDataDictionary cache;
            const std::vector<quint16> words(count, 0xFFFF);
            QVERIFY2(cache.WriteRawWords(start, words), qPrintable(QString("%1: %2 +%3").arg(revision).arg(start).arg(count)));
        }
    }
}

// An entry that reads several words gets them all from one reply.
void TestVantrelVersionLimiter::noEntryReadsAcrossABlock()
{
    const RegisterConversionTable *tables[] = {&RegisterTables::main(), &RegisterTables::network()};
    for (uint revision : REVISIONS) {
        const auto plan = VantrelVersionLimiterFactory::Factory(revision);
        const Blocks blocks = sweep(*plan);
        const auto blockOf = [&](uint reg) -> int {
            for (int i = 0; i < blocks.size(); ++i)
                if (reg >= blocks[i].first && reg < blocks[i].first + blocks[i].second)
                    return i;
            return -1;
        };
        for (const RegisterConversionTable *table : tables) {
            for (auto it = table->cbegin(); it != table->cend(); ++it) {
                const int block = blockOf(it.key());
                if (block < 0)
                    continue; // not polled by this plan
                for (const RegisterEntry::Operand &o : it->operands) {
                    if (o.kind != RegisterEntry::OperandKind::Register || uint(o.number) >> 10 != it.key() >> 10)
                        continue;
                    QVERIFY2(blockOf(uint(o.number)) == block,
                             qPrintable(QString("plan %1: %2 reads %3").arg(revision).arg(it.key()).arg(o.number)));
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestVantrelVersionLimiter)
#include "tst_VantrelVersionLimiter.moc"
