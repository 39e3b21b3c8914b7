# The tests that take longest on two cores (the duel played in real time,
# the duels of two processes, the runs played twice, the data tool run
# again, and under the sanitizers the data tests that paint and play whole
# editions). ctest starts the costliest first; with no earlier run to learn
# from, it would start these in the order listed, the data tests last.
set_tests_properties(
  DuelRun.TwoGamesPlayTwoMinutesOverWebRtcOnThisMachineOnly
  DuelAiortc.APeerWhoseFingerprintWasChangedOnTheWayIsRefusedInEitherRole
  DuelRun.TwoGamesPlayTwoMinutesInLockstepTalkAndEndAtTheTitleWithAWellFormedRecord
  FrameClockRun.TheSameScriptGivesTheSameCapturesIdleAndWithEveryCoreBusy
  TitleRun.AGameSavedAtTheShopResumesInItsShopInALaterStartAndPlaysOn
  TitleRun.AProfileMadeOnTheTitleLogsInStartsAGameAndQuitsThroughTheGamesQuestion
  EditionsData.FanEditionsDrawTheirPicturesInShapesOfTheirOwn
  EditionsData.TheHdPackPaintsEveryBasePictureAgainAtTwiceItsSize
  SoundData.HdEditionSoundsCarryTheOctaveTheBaseFilesCannot
  PROPERTIES COST 100)
set_tests_properties(PicturesGeneration.SameBytesOnEveryRun SoundData.GenerationIsRepeatable
                     PROPERTIES FIXTURES_REQUIRED "gamedata;gamedata_again")
# The one duel played in real time takes its two and a half minutes of
# frames whatever the machine's load, and more on a busy one; its own limit
# (ten minutes) is the net for a hang, so ctest's must not cut it first.
set_tests_properties(DuelRun.TwoGamesPlayTwoMinutesOverWebRtcOnThisMachineOnly PROPERTIES TIMEOUT 900)
