#pragma once

#include "SalesFixture.h"

#include <QTemporaryDir>

namespace kalvero::test {

// The sales fixture with a month of documents to send, every earlier document marked as sent:
//  - WZ 1 of 10 March for client 5, two lines (2 × V23 at 100.00 net, 1 × V8 at 50.00), made into invoice `fa`;
//  - PZ 6 of 12 March from client 6, one line, with a purchase-register entry ZK/77 (23 %: 200.00 + 46.00,
//    8 %: 100.00 + 8.00, 354.00 to pay);
//  - WZ 2 of 15 March for client 5 (country DE) correcting FV/1 of 10 March, one line (1 × V8 at 50.00), with
//    an intra-Community transaction code;
// and the posting rules of codes 201 (BCS, NCS, VCS by rate) and 101 (NRZ, VRZ, BRZ).
class FkTest : public SalesTest {
protected:
    void SetUp() override;

    // A date of the fixture's year as dd-MM-yyyy.
    static QString d(int month, int dayOfMonth);
    // The text with {Y} replaced by the fixture's year and {FA} by the invoice's number.
    QString expand(QString text) const;
    // A file written by a run, as bytes.
    static QByteArray bytes(const QString& path);

    QString wz, fa, pz, kor;
    QString faNumber;
    QTemporaryDir dir;
};

} // namespace kalvero::test
