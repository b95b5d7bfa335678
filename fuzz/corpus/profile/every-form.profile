# comment

  	
smc "#KEY" ui32 4 00000003
smc Tp01 "flt " 4 =52.5,fail,-,0000c07f info-result=0x84 read-result=5
smc "T\x00\"\\" "sp78" 2 =-0.5,=127.99609375
smc FNum "ui8 " 1 =2
smc F0Ac fpe2 2 =16383.75
smc PSTR ui16 2 =65535
smc-index-fail 1
smc-index-fail 4294967295
hid 45.5,-,nan,inf,-inf,1e308 "PMU tdie1" page=0xff00 usage=5
hid 1 - page=1
hid -2.5e-3 "-"
hid 40 "été \x01"
