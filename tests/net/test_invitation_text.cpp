// What the invitation windows allow and say: which typed addresses can go, when the buttons wake up, and
// the messages after an invitation or a join.
#include "net/invitation_text.h"

#include <QTest>

using namespace trevonia;

// Declared as metatypes so the enums can be QTest column types and be read back with QFETCH.
Q_DECLARE_METATYPE(trevonia::AddressCheck)
Q_DECLARE_METATYPE(trevonia::JoinResult)

class InvitationText : public QObject {
    Q_OBJECT
private slots:
    void address_check_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<AddressCheck>("check");
        // A 22-character local part plus the 8-character domain part makes 30, the largest length
        // accepted; one more letter gives 31 and TooLong.
        const QString local = QString(22, QLatin1Char('a'));
        QTest::newRow("plain") << "taras@ukr.net" << AddressCheck::Ok;
        QTest::newRow("30 characters fill the field") << local + "@ukr.net" << AddressCheck::Ok;
        QTest::newRow("31 characters") << local + "a@ukr.net" << AddressCheck::TooLong;
        // Two leading spaces and one trailing space are trimmed before counting, so this is still
        // 30.
        QTest::newRow("outer spaces are not counted") << "  " + local + "@ukr.net " << AddressCheck::Ok;
        // The check is whether the text can be encoded in windows-1251, not whether it is ASCII:
        // Cyrillic passes, while CJK characters and accented Latin letters do not.
        QTest::newRow("Cyrillic fits windows-1251") << "тарас@пошта.укр" << AddressCheck::Ok;
        QTest::newRow("Japanese does not") << "anna@例え.jp" << AddressCheck::NotIn1251;
        QTest::newRow("Latin with accents does not") << "josé@mail.es" << AddressCheck::NotIn1251;
        QTest::newRow("no @") << "taras.ukr.net" << AddressCheck::NotAnAddress;
        QTest::newRow("nothing before @") << "@ukr.net" << AddressCheck::NotAnAddress;
        QTest::newRow("nothing after @") << "taras@" << AddressCheck::NotAnAddress;
        QTest::newRow("two @") << "taras@ukr@net" << AddressCheck::NotAnAddress;
        QTest::newRow("space inside") << "taras kvitka@ukr.net" << AddressCheck::NotAnAddress;
        QTest::newRow("empty") << "" << AddressCheck::NotAnAddress;
        // The grey placeholder text counts as no address, so an untouched box can never pass.
        QTest::newRow("the placeholder") << address_placeholder() << AddressCheck::NotAnAddress;
    }
    void address_check()
    {
        QFETCH(QString, typed);
        QFETCH(AddressCheck, check);
        QCOMPARE(check_address(typed), check);
        // Every failing check has a two-element warning, and Ok has an empty one.
        QCOMPARE(address_warning(check).size(), check == AddressCheck::Ok ? 0 : 2);
    }

    void the_first_bad_box_is_named_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<int>("box");
        // Types 5 and 8 are two-player: the first box is hidden and ignored, so junk there still
        // gives box 0, while junk in the second box is named as box 2.
        QTest::newRow("two players ignore the hidden box") << 5 << "junk"
                                                           << "a@b.c" << 0;
        QTest::newRow("two players, bad second box") << 8 << "a@b.c"
                                                     << "junk" << 2;
        // Types 6 and 9 check both boxes in order and name the first that fails as 1 or 2.
        QTest::newRow("three players, bad first box") << 6 << "junk"
                                                      << "a@b.c" << 1;
        QTest::newRow("three players, bad second box") << 9 << "a@b.c"
                                                       << "junk" << 2;
        QTest::newRow("three players, both good") << 9 << "a@b.c"
                                                  << "d@e.f" << 0;
    }
    void the_first_bad_box_is_named()
    {
        QFETCH(int, gameType);
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(int, box);
        const AddressTrouble trouble = check_addresses(gameType, text1, text2);
        QCOMPARE(trouble.box, box);
        // Box 0 is reported exactly when the check is Ok.
        QCOMPARE(trouble.check == AddressCheck::Ok, box == 0);
    }

    void invitation_button_wakes_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<bool>("ready");
        // Readiness asks only that each box the game type uses holds text other than the
        // placeholder; "x" is no address yet counts as ready, because validity is checked later by
        // check_addresses.
        const QString p = address_placeholder();
        QTest::newRow("5: placeholder") << 5 << p << p << false;
        QTest::newRow("5: emptied") << 5 << p << "" << false;
        QTest::newRow("5: typed, the hidden box unused") << 5 << p << "x" << true;
        // The emptied first box does not matter for a two-player type.
        QTest::newRow("8: typed") << 8 << ""
                                  << "x" << true;
        // Three-player types need both boxes filled, so a placeholder or an empty first box keeps
        // the button asleep.
        QTest::newRow("6: only the second") << 6 << p << "x" << false;
        QTest::newRow("6: only the first") << 6 << "x"
                                           << "" << false;
        QTest::newRow("6: both") << 6 << "x"
                                 << "y" << true;
        QTest::newRow("9: both") << 9 << "x"
                                 << "y" << true;
        QTest::newRow("9: first emptied") << 9 << ""
                                          << "y" << false;
    }
    void invitation_button_wakes()
    {
        QFETCH(int, gameType);
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(bool, ready);
        QCOMPARE(invitation_ready(gameType, text1, text2), ready);
    }

    void friends_by_box()
    {
        // Outer spaces are trimmed, and for two-player types the second box supplies address2
        // while the first is ignored.
        QCOMPARE(friend_addresses(5, "ignored", " b@c.d ").address2, QStringLiteral("b@c.d"));
        QVERIFY(friend_addresses(8, "ignored", "b@c.d").address3.isEmpty());
        // For three players the first box goes to address2 and the second to address3.
        const FriendAddresses three = friend_addresses(9, "a@b.c", "d@e.f");
        QCOMPARE(three.address2, QStringLiteral("a@b.c"));
        QCOMPARE(three.address3, QStringLiteral("d@e.f"));
    }
};

QTEST_GUILESS_MAIN(InvitationText)
#include "test_invitation_text.moc"
