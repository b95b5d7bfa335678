# MacBook Air (M2): the SMC keys of a public key dump of this machine (key, type, size and
# value bytes as read at one moment), in the SMC's own index order (sorted by key code).
# Source: the MIT-licensed key dumps published with the open-source menu-bar app 'Hot'
# (SMC/SMC MacBookAir M2.txt). Keys whose dump line could not be parsed are left out.
# The HID services below are illustrative: typical service names of this chip family with
# plausible values; no HID dump of this machine was available.
# Fanless machine: no FNum and no fan keys.
smc "AC-B" "si8 " 1 ff
smc "AC-C" "flag" 1 00
smc "AC-I" "ui16" 2 0186
smc "AC-M" "hex_" 2 0101
smc "AC-N" "ui8 " 1 03
smc "AC-P" "ui8 " 1 01
smc "AC-Q" "ui8 " 1 00
smc "AC-R" "ui8 " 1 00
smc "AC-S" "flag" 1 01
smc "AC-T" "ui8 " 1 00
smc "AC-U" "flag" 1 00
smc "AC-W" "si8 " 1 03
smc "AC-h" "ui8 " 1 1f
smc "AC-i" "ui16" 2 b405
smc "AC-l" "ui8 " 1 02
smc "AC-m" "ui16" 2 0000
smc "AC-n" "ui16" 2 8813
smc "AC-p" "ui8 " 1 02
smc "AC-w" "ui32" 4 00000000
smc "AC-x" "ui16" 2 0000
smc "ACDI" "ui16" 2 b405
smc "ACFP" "flag" 1 00
smc "ACKL" "hex_" 1 00
smc "ACKS" "hex_" 2 0000
smc "ACLC" "ui8 " 1 04
smc "ACLM" "ui32" 4 00000000
smc "ACMg" "ui8 " 1 03
smc "ACPK" "ui8 " 1 00
smc "ACPO" "ui32" 4 00000000
smc "ACPW" "ui32" 4 841c0000
smc "ACSt" "hex_" 4 17000000
smc "ACVS" "ui8 " 1 00
smc "AOPb" "ui64" 8 0021e63f02000000
smc "B0AC" "si16" 2 6bfe
smc "B0AP" "si32" 4 c2ecffff
smc "B0AT" "ui16" 2 d50b
smc "B0AV" "ui16" 2 852f
smc "B0BL" "ui16" 2 0000
smc "B0CA" "ui16" 2 0000
smc "B0CC" "ui16" 2 5e0d
smc "B0CF" "ui16" 2 600d
smc "B0CH" "si16" 2 0000
smc "B0CI" "hex_" 4 69530000
smc "B0CJ" "hex_" 4 69530000
smc "B0CM" "ui16" 2 6400
smc "B0CS" "ui16" 2 0000
smc "B0CT" "ui16" 2 1300
smc "B0CU" "ui16" 2 e803
smc "B0DC" "ui16" 2 d311
smc "B0ET" "ui32" 4 00000000
smc "B0FC" "ui16" 2 1012
smc "B0FD" "ui16" 2 0000
smc "B0FG" "hex_" 8 0100000100000000
smc "B0FH" "hex_" 8 0102f87f00000000
smc "B0FI" "hex_" 2 c000
smc "B0FU" "hex_" 1 00
smc "B0FV" "hex_" 4 02000000
smc "B0HM" "ui16" 2 0000
smc "B0I2" "si16" 2 0000
smc "B0IF" "si16" 2 0000
smc "B0IM" "si16" 2 0000
smc "B0IS" "hex_" 32 0000000000000000000000000000000000000000000000000000000000000000
smc "B0IV" "si16" 2 6bfe
smc "B0MS" "ui16" 2 0000
smc "B0NC" "ui16" 2 d311
smc "B0OC" "si16" 2 0000
smc "B0OS" "hex_" 2 c3e4
smc "B0OV" "ui16" 2 0000
smc "B0PS" "hex_" 2 0000
smc "B0QD" "ui16" 2 0000
smc "B0QS" "si16" 2 0000
smc "B0R1" "hex_" 32 1903b401c4007a0069006a0058004e004b00370042002b001c0020007a005500
smc "B0R2" "hex_" 32 3f03c901d8008d006f006b005c004f0049003500410029001c00210079000000
smc "B0R3" "hex_" 32 4303c801cf00850072006a005a0052004c003c004d00360026002b009e000000
smc "B0RC" "ui16" 2 7f00
smc "B0RI" "ui16" 2 6115
smc "B0RM" "ui16" 2 0c8e
smc "B0RS" "si16" 2 0000
smc "B0RV" "ui16" 2 f933
smc "B0S1" "si16" 2 0000
smc "B0SC" "si8 " 1 00
smc "B0SR" "si16" 2 0000
smc "B0SS" "ui16" 2 0000
smc "B0TC" "si16" 2 0000
smc "B0TE" "ui16" 2 b103
smc "B0TF" "ui16" 2 ffff
smc "B0TI" "ui32" 4 ffff0000
smc "B0Ti" "ui32" 4 00000000
smc "B0UC" "ui16" 2 4900
smc "B1AT" "ui16" 2 2401
smc "B1SS" "ui16" 2 0000
smc "B1TI" "flt " 4 9a99993f
smc "B1WI" "flt " 4 00002041
smc "B2AT" "ui16" 2 2901
smc "BAAC" "si64" 8 685cc8ffffffffff
smc "BACC" "ui64" 8 f70a030000000000
smc "BAPS" "flag" 1 01
smc "BAST" "hex_" 16 000003830200e4c30000000000000000
smc "BBAD" "flag" 1 00
smc "BC1A" "si64" 8 0000000000000000
smc "BC1I" "si32" 4 a6feffff
smc "BC1V" "ui16" 2 d90f
smc "BC2A" "si64" 8 0000000000000000
smc "BC2I" "si32" 4 a6feffff
smc "BC2V" "ui16" 2 d80f
smc "BC3I" "si32" 4 5affffff
smc "BC3V" "ui16" 2 d40f
smc "BC4I" "si32" 4 4cffffff
smc "BCBL" "ui32" 4 ffff0000
smc "BCCA" "ui64" 8 0000000000000000
smc "BCDC" "ui8 " 1 00
smc "BCDD" "flag" 1 00
smc "BCDW" "ui8 " 1 00
