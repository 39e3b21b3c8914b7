# The tests that take a minute or more on two cores (games played in real
# time, the data tool run again). ctest starts the costliest first; with no
# earlier run to learn from, it would start these in the order listed.
set_tests_properties(
  DuelRun.TwoGamesPlayTwoMinutesInLockstepTalkAndEndAtTheTitleWithAWellFormedRecord
  DuelRun.TwoGamesPlayTwoMinutesOverWebRtcOnThisMachineOnly
  AutoPlayRun.ThePilotFliesThreeLevelsAndTheQuitQuestionsEndTheProgram
  TitleRun.AGameSavedAtTheShopResumesInItsShopInALaterStartAndPlaysOn
  DuelAiortc.APeerWhoseFingerprintWasChangedOnTheWayIsRefusedInEitherRole
  GameRun.ScriptedLevelOnePlaysForAMinuteAndQuitsThroughTheQuitDialog
  TitleRun.AProfileMadeOnTheTitleLogsInStartsAGameAndQuitsThroughTheGamesQuestion
  PROPERTIES COST 100)
set_tests_properties(PicturesGeneration.SameBytesOnEveryRun SoundData.GenerationIsRepeatable
                     PROPERTIES FIXTURES_REQUIRED "gamedata;gamedata_again")
