// Which object serves each element type. Every view draws an element only through its object; each type's
// object is entered here as the type is built, and a type without one yet is drawn as a notice naming it.
import type { DisplayElementType, ElementType, PracticalElementType } from '../model';
import type { FormElement } from './formElement';

type Registered = FormElement<never> | undefined;

export const DisplayElements: Record<DisplayElementType, Registered> = {
  TitleField: undefined,
  SubTitleField: undefined,
  ParagraphField: undefined,
  SeparatorField: undefined,
  SpacerField: undefined,
  ImageField: undefined,
  VideoField: undefined,
  AudioField: undefined,
  FileAttachmentField: undefined,
  IFrameField: undefined,
};

export const PracticalElements: Record<PracticalElementType | 'FieldGroup', Registered> = {
  TextField: undefined,
  NumberField: undefined,
  RichTextField: undefined,
  // No object of its own: the RichTextField object serves it.
  TextAreaField: undefined,
  DateField: undefined,
  DateRangeField: undefined,
  SelectField: undefined,
  CheckboxField: undefined,
  SliderField: undefined,
  FileUpload: undefined,
  FieldGroup: undefined,
  ChoiceField: undefined,
  MatchField: undefined,
  SequenceField: undefined,
  FillInTheBlankField: undefined,
  ImageSequenceField: undefined,
  CriterionField: undefined,
  HangmanField: undefined,
  WordSearchField: undefined,
  CountdownField: undefined,
  MixingBoardField: undefined,
  PointsOfSailField: undefined,
};

export const FormElements: Readonly<Record<ElementType, Registered>> = { ...DisplayElements, ...PracticalElements };

/** The object of a type, or undefined for a type that has none (yet). */
export function formElementOf(type: string): FormElement | undefined {
  return (FormElements as Readonly<Record<string, Registered>>)[type] as FormElement | undefined;
}
