#pragma once

// Resource and control identifiers, shared by the resource script and the code.
// Plain #defines, so that the resource compiler reads this file too.

#define IDI_APP_ICON 101
#define IDD_MAIN 102
#define IDD_ABOUT 103
#define IDR_ACCELERATORS 104

#define IDC_PATCH 1001
#define IDC_QUIT 1002
#define IDC_SLOW_WORLD_MAP 1005
#define IDC_RES_640X480 1006
#define IDC_RES_800X600 1007
#define IDC_RES_1024X768 1008
#define IDC_RES_1280X1024 1009
#define IDC_RES_1600X1200 1010
#define IDC_WORLD_MAP_VALUE 1011
#define IDC_RESOLUTION_GROUP 1013
#define IDC_WORLD_MAP_GROUP 1014
#define IDC_ABOUT_TEXT 1014
#define IDC_VERSION_GROUP 1015
#define IDC_CUSTOM_SECTION 1016
#define IDC_CUSTOM_VERSION 1017
#define IDC_BIG5 1019
#define IDC_US_102D 1020
#define IDC_GR_102D 1021
#define IDC_FR_102D 1022
#define IDC_UK_102E 1023

#define IDM_ABOUT 40001
