// The element types an assessment's content is built from: display elements (titles, text, media),
// questions, and the one container, the field group.

export const DISPLAY_ELEMENT_TYPES = [
  'TitleField',
  'SubTitleField',
  'ParagraphField',
  'SeparatorField',
  'SpacerField',
  'ImageField',
  'VideoField',
  'AudioField',
  'FileAttachmentField',
  'IFrameField',
] as const;

export const PRACTICAL_ELEMENT_TYPES = [
  'TextField',
  'NumberField',
  'RichTextField',
  'TextAreaField',
  'DateField',
  'DateRangeField',
  'SelectField',
  'CheckboxField',
  'SliderField',
  'FileUpload',
  'ChoiceField',
  'MatchField',
  'SequenceField',
  'FillInTheBlankField',
  'ImageSequenceField',
  'CriterionField',
  'HangmanField',
  'WordSearchField',
  'CountdownField',
  'MixingBoardField',
  'PointsOfSailField',
] as const;

export const FIELD_GROUP_TYPE = 'FieldGroup';

export type DisplayElementType = (typeof DISPLAY_ELEMENT_TYPES)[number];
export type PracticalElementType = (typeof PRACTICAL_ELEMENT_TYPES)[number];
export type ElementType = DisplayElementType | PracticalElementType | typeof FIELD_GROUP_TYPE;

const displayTypes: ReadonlySet<string> = new Set(DISPLAY_ELEMENT_TYPES);

export function isDisplayType(type: unknown): type is DisplayElementType {
  return typeof type === 'string' && displayTypes.has(type);
}
